/*
 * Compiles lines of numbered texts into a sorted table with 32-bit keys and offsets, followed by
 * the texts themselves. Each line is split at its first two tabs, its text goes through Unescape
 * and then ToLatin1, and the result is held in a map under its combined key. Only when the whole
 * source has been accepted is the output built from that map. CompileStringFile wraps this with
 * reading the source and writing the result.
 */
#include "tools/lib/strcompiler.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include "base/folder.h"

namespace {

// At most five digits, so the sum can't overflow. `v` may already hold a partial or too large
// value when this returns false.
bool ParseNumber(const std::string& s, uint32_t& v) {
    if (s.empty() || s.size() > 5) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return v <= 65535;
}

// UTF-8 to Latin-1; false with `what` naming the first bad character.
bool ToLatin1(const std::string& in, std::string& out, std::string& what) {
    out.clear();
    for (size_t i = 0; i < in.size();) {
        unsigned char c = in[i];
        uint32_t cp;
        size_t len;
        // The lead byte gives the sequence length and the top bits of the code, and each following
        // byte adds six more: C3 A9 becomes (3 << 6) | 0x29 = 0xE9.
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { what = "invalid UTF-8"; return false; }
        // A sequence cut off by the end of the text is caught before its missing bytes are read.
        if (i + len > in.size()) { what = "invalid UTF-8"; return false; }
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = in[i + k];
            if ((cc & 0xC0) != 0x80) { what = "invalid UTF-8"; return false; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses codes written with more bytes than needed: C1 81 would decode to 0x41, which has
        // a one-byte form.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) {
            what = "invalid UTF-8";
            return false;
        }
        if (cp > 0xFF) {
            char buf[64];
            snprintf(buf, sizeof buf, "character U+%04X has no Latin-1 code", cp);
            what = buf;
            return false;
        }
        // The texts are stored zero-terminated, so a zero inside one would end it early.
        if (cp == 0) { what = "a zero byte cannot be stored in a text"; return false; }
        out.push_back(static_cast<char>(cp));
        i += len;
    }
    return true;
}

// Working byte by byte is fine on UTF-8, as a backslash byte never occurs inside a longer
// sequence.
bool Unescape(const std::string& in, std::string& out, std::string& what) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\' || i + 1 == in.size()) {   // a final backslash stays
            out.push_back(in[i]);
            continue;
        }
        char n = in[++i];
        if (n == '\\') out.push_back('\\');
        else if (n == 't') out.push_back('\t');
        else if (n == 'n') out.push_back('\n');
        else {
            what = std::string("unknown escape \\") + n;
            return false;
        }
    }
    return true;
}

}  // namespace

bool CompileStrings(const std::string& source, const std::string& name,
                    std::vector<unsigned char>& out, std::string& error) {
    std::map<uint32_t, std::pair<std::string, int>> texts;   // key -> text, line
    size_t pos = 0;
    int lineNo = 0;
    // Left in, the mark would become part of the first line and hide a '#' or spoil the group
    // number there.
    if (source.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;   // byte-order mark
    while (pos < source.size()) {
        size_t end = source.find('\n', pos);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(pos, end - pos);
        // For a last line without a newline this goes one past the size, which ends the loop.
        pos = end + 1;
        ++lineNo;
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        std::string where = name + ":" + std::to_string(lineNo) + ": ";
        size_t t1 = line.find('\t');
        if (t1 == std::string::npos) {
            error = where + "expected group<TAB>number<TAB>text";
            return false;
        }
        // Only the first two tabs separate fields; later ones belong to the text. A line with no
        // second tab, such as group 5 and number 7 alone, gives an empty text.
        size_t t2 = line.find('\t', t1 + 1);
        std::string number = line.substr(t1 + 1, t2 == std::string::npos ? std::string::npos : t2 - t1 - 1);
        std::string raw = t2 == std::string::npos ? "" : line.substr(t2 + 1);
        uint32_t g, n;
        if (!ParseNumber(line.substr(0, t1), g) || !ParseNumber(number, n)) {
            error = where + "group and number must be numbers 0..65535";
            return false;
        }
        std::string what, unescaped, latin;
        if (!Unescape(raw, unescaped, what) || !ToLatin1(unescaped, latin, what)) {
            error = where + what;
            return false;
        }
        // Both parts are at most 65535, so the key fits 32 bits and no two pairs share one: (2, 3)
        // gives 131075.
        uint32_t key = g * 65536u + n;
        auto found = texts.find(key);
        if (found != texts.end()) {
            error = where + "text (" + std::to_string(g) + ", " + std::to_string(n) +
                    ") already given on line " + std::to_string(found->second.second);
            return false;
        }
        texts[key] = {latin, lineNo};
    }
    // `out` is untouched up to here, so a source error leaves the caller's vector as it was.
    out.clear();
    auto put = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    put(static_cast<uint32_t>(texts.size()));
    // The first text follows the count and the 8-byte records. Two texts "Hi" and "No" start at 4
    // + 16 = 20 and 20 + 3 = 23, the closing zero included.
    uint32_t offset = 4 + 8 * static_cast<uint32_t>(texts.size());
    for (const auto& t : texts) {   // std::map: ascending keys
        put(t.first);
        put(offset);
        offset += static_cast<uint32_t>(t.second.first.size() + 1);
    }
    // Has to run in the same order as the loop above, which computed the offsets from it.
    for (const auto& t : texts) {
        out.insert(out.end(), t.second.first.begin(), t.second.first.end());
        out.push_back(0);
    }
    return true;
}

bool CompileStringFile(const std::string& srcPath, const std::string& outPath, std::string& error) {
    size_t size = 0;
    unsigned char* block = ReadWholeFile(srcPath.c_str(), &size);
    if (!block) {
        error = srcPath + ": cannot read";
        return false;
    }
    std::string source(reinterpret_cast<char*>(block), size);
    delete[] block;
    std::vector<unsigned char> out;
    // Compiling comes before the output is opened, so a bad source leaves an existing file alone.
    if (!CompileStrings(source, srcPath, out, error)) return false;
    FILE* f = fopen(outPath.c_str(), "wb");
    if (!f) {
        error = outPath + ": cannot create: " + strerror(errno);
        return false;
    }
    bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closes the file even after a short write; a failure to flush the last buffered bytes shows
    // up here.
    ok = fclose(f) == 0 && ok;
    if (!ok) error = outPath + ": write failed";
    return ok;
}
