/*
 * Turns a tab-separated manifest into a list of JoinEntry and that list into an archive file.
 * ReadManifest loads each named file into its entry, BuildArchive lays out header, directory and
 * data in memory, and WriteArchive puts the result on disk in one write. PackRLE is tried on every
 * non-empty entry, but its result is used only when it is shorter. Numbers are written low byte
 * first by shifting, so the bytes don't depend on the host.
 */
#include "tools/lib/joinwriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "base/folder.h"

namespace {

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutU16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

// ReadWholeFile hands over a new[] block, or null on failure; the block is copied and released
// here, so callers own only the vector.
bool ReadFile(const std::string& path, std::vector<unsigned char>& data) {
    size_t size = 0;
    unsigned char* block = ReadWholeFile(path.c_str(), &size);
    if (!block) return false;
    data.assign(block, block + size);
    delete[] block;
    return true;
}

// Parses a whole decimal field of 0..65535.
bool ParseU16(const std::string& s, uint16_t& v) {
    // Five digits at most keep the sum far from overflow. "00007" passes as 7, while "000007",
    // "-1" and "70000" are refused; `v` changes only on success.
    if (s.empty() || s.size() > 5) return false;
    unsigned long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n > 65535) return false;
    v = static_cast<uint16_t>(n);
    return true;
}

}  // namespace

// Walks the data once, gathering bytes that don't repeat in `literal` until a repeat, a full
// packet or the end flushes them. Five equal bytes A become 133, A, 0; the bytes A, B, B, C stay
// one literal packet 3 + 1 = 4 long, because the pair comes while a literal is open.
std::vector<unsigned char> PackRLE(const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out;
    size_t i = 0, n = data.size();
    std::vector<unsigned char> literal;
    auto flush = [&]() {
        if (literal.empty()) return;
        out.push_back(static_cast<unsigned char>(literal.size()));
        out.insert(out.end(), literal.begin(), literal.end());
        literal.clear();
    };
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 127 && data[i + run] == data[i]) ++run;
        // Three equal bytes are worth a repeat packet; two only when no
        // literal run is open (it would cost a new literal header otherwise).
        if (run >= 3 || (run == 2 && literal.empty())) {
            flush();
            // A run is 2..127 here, so this byte is 130..255 and can't be mistaken for a literal
            // length or the closing 0.
            out.push_back(static_cast<unsigned char>(128 + run));
            out.push_back(data[i]);
            i += run;
        } else {
            literal.push_back(data[i++]);
            // A literal length has to stay below 128, where the repeat codes begin.
            if (literal.size() == 127) flush();
        }
    }
    flush();
    out.push_back(0);
    return out;
}

std::vector<unsigned char> BuildArchive(const std::vector<JoinEntry>& entries) {
    static const char magic[16] = "Talvereno data.";   // with its closing zero
    std::vector<unsigned char> out(magic, magic + 16);
    uint32_t count = static_cast<uint32_t>(entries.size());
    PutU32(out, count);
    PutU32(out, 1);
    PutU32(out, 32);
    PutU32(out, count * 32);
    std::vector<unsigned char> body;
    // Data offsets count from the start of the archive: 32 header bytes plus 32 per directory
    // record. With two entries the first data byte is at 32 + 64 = 96.
    uint32_t offset = 32 + count * 32;
    for (const JoinEntry& e : entries) {
        std::vector<unsigned char> packed;
        if (!e.data.empty()) packed = PackRLE(e.data);
        // Strictly smaller, so on a tie the plain bytes are stored.
        bool usePacked = !e.data.empty() && packed.size() < e.data.size();
        const std::vector<unsigned char>& stored = usePacked ? packed : e.data;
        PutU16(out, e.id);
        PutU16(out, e.subId);
        PutU32(out, offset + static_cast<uint32_t>(body.size()));
        PutU32(out, static_cast<uint32_t>(e.data.size()));
        // A packed size of 0 marks data stored as it is. Real packed data can't have that size,
        // since it holds at least the closing 0.
        PutU32(out, usePacked ? static_cast<uint32_t>(packed.size()) : 0);
        // The length byte and the 15 bytes after it bring the record to 2 + 2 + 4 + 4 + 4 + 1 + 15
        // = 32. Another field or name size would break the offsets computed above.
        size_t nameLength = e.name.size() > 14 ? 14 : e.name.size();
        out.push_back(static_cast<unsigned char>(nameLength));
        unsigned char name[15] = {};
        memcpy(name, e.name.data(), nameLength);
        out.insert(out.end(), name, name + 15);   // 14 name bytes and the padding
        body.insert(body.end(), stored.begin(), stored.end());
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool WriteArchive(const std::string& path, const std::vector<JoinEntry>& entries, std::string* error) {
    std::vector<unsigned char> bytes = BuildArchive(entries);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": cannot create: " + strerror(errno);
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so the file is closed even after a short write, and its
    // result counts because buffered bytes may fail only then.
    ok = fclose(f) == 0 && ok;
    if (!ok && error) *error = path + ": write failed";
    return ok;
}

// Entries are appended to what the vector already holds, and those read before a bad line stay in
// it when this returns false.
bool ReadManifest(const std::string& manifestPath, std::vector<JoinEntry>& entries, std::string& error) {
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in) {
        error = manifestPath + ": cannot read";
        return false;
    }
    std::string folder;
    size_t slash = manifestPath.rfind('/');
    // The slash is kept so a path can simply be appended: "data/list.txt" gives "data/". Without a
    // slash the folder is empty and paths are relative to the current directory.
    if (slash != std::string::npos) folder = manifestPath.substr(0, slash + 1);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string where = manifestPath + ":" + std::to_string(lineNo) + ": ";
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        std::vector<std::string> cols;
        size_t start = 0;
        // Empty columns are kept, so two tabs in a row give an empty name and not a shifted path.
        // A tab inside the path makes a fifth column and is refused.
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cols.push_back(line.substr(start, tab - start));
        cols.push_back(line.substr(start));
        if (cols.size() != 4) {
            error = where + "expected id<TAB>subId<TAB>name<TAB>path";
            return false;
        }
        JoinEntry e;
        if (!ParseU16(cols[0], e.id) || !ParseU16(cols[1], e.subId)) {
            error = where + "id and subId must be numbers 0..65535";
            return false;
        }
        e.name = cols[2].substr(0, 14);
        const std::string& path = cols[3];
        if (path.empty()) {
            error = where + "empty path (use - for an empty entry)";
            return false;
        }
        if (path != "-") {
            std::string full = path[0] == '/' ? path : folder + path;
            if (!ReadFile(full, e.data)) {
                error = where + "cannot read " + full;
                return false;
            }
        }
        entries.push_back(std::move(e));
    }
    return true;
}
