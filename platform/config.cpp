#include "platform/config.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/folder.h"

namespace {

constexpr const char* kConfigFile = "config.ini";
constexpr const char* kSection = "global";

bool SameNoCase(const char* a, size_t alen, const char* b) {
    size_t blen = strlen(b);
    if (alen != blen) return false;
    for (size_t i = 0; i < alen; ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

// Cleans one line in place: line ends, comment, trailing blanks and tabs.
size_t CleanLine(char* line) {
    size_t n = strlen(line);
    while (n > 0 && (line[n - 1] == '\r' || line[n - 1] == '\n')) line[--n] = 0;
    if (char* semi = strchr(line, ';')) {
        *semi = 0;
        n = semi - line;
    }
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t')) line[--n] = 0;
    return n;
}

const unsigned char* table = nullptr;
size_t tableSize = 0;
const unsigned char* fallback = nullptr;
size_t fallbackSize = 0;

uint32_t ReadU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::optional<std::string> ReadValue(const char* path, const char* section, const char* key) {
    if (!path || !key) return std::nullopt;
    FILE* f = fopen(path, "r");
    if (!f) return std::nullopt;
    bool unnamed = !section || !*section;
    bool inside = unnamed;
    std::optional<std::string> result;
    char line[1024];
    // A line longer than the buffer arrives in pieces, each taken as a line.
    while (fgets(line, sizeof line, f)) {
        size_t n = CleanLine(line);
        if (n == 0) continue;
        if (line[0] == '[' && line[n - 1] == ']' && n >= 2) {
            if (inside) break;   // the section ended without the key
            inside = SameNoCase(line + 1, n - 2, section);
            continue;
        }
        if (!inside) continue;
        char* eq = strchr(line, '=');
        if (!eq) continue;
        if (SameNoCase(line, eq - line, key)) {
            result = std::string(eq + 1);
            break;
        }
    }
    if (ferror(f)) result.reset();
    fclose(f);
    return result;
}

std::string GetConfig(const char* path, const char* section, const char* key, const char* def) {
    std::optional<std::string> v = ReadValue(path, section, key);
    if (v && !v->empty()) return *v;
    return def ? def : "";
}

unsigned char* LoadStringTable(const char* path, size_t* size) {
    return ReadWholeFile(path, size);
}

bool StringTableIsWhole(const unsigned char* t, size_t size) {
    if (!t || size < 4) return false;
    const uint64_t n = ReadU32(t);
    const uint64_t textsFrom = 4 + 8 * n;
    if (n == 0 || textsFrom >= size) return false;
    for (uint64_t i = 0; i < n; ++i) {
        const unsigned char* rec = t + 4 + i * 8;
        if (i > 0 && ReadU32(rec) <= ReadU32(rec - 8)) return false;
        const uint64_t off = ReadU32(rec + 4);
        if (off < textsFrom || off >= size) return false;
    }
    // Every text ends inside the block when the block's last byte ends one.
    return t[size - 1] == 0;
}

void SetStringTable(const unsigned char* t, size_t size) {
    table = t;
    tableSize = t ? size : 0;
}

void SetFallbackStringTable(const unsigned char* t, size_t size) {
    fallback = t;
    fallbackSize = t ? size : 0;
}

namespace {

// Text of `key` in the block, or null when it holds none.
const char* FindText(const unsigned char* block, size_t size, uint32_t key) {
    if (!block || size < 4) return nullptr;
    // Never trust the count beyond what the block holds.
    uint64_t n = ReadU32(block);
    uint64_t fits = (size - 4) / 8;
    if (n > fits) n = fits;
    uint64_t lo = 0, hi = n;
    while (lo < hi) {
        uint64_t mid = (lo + hi) / 2;
        const unsigned char* rec = block + 4 + mid * 8;
        uint32_t k = ReadU32(rec);
        if (k == key) {
            uint32_t off = ReadU32(rec + 4);
            if (off >= size) return nullptr;
            const char* text = reinterpret_cast<const char*>(block + off);
            // A text must end inside the block; a cut-off one counts as absent.
            if (!memchr(text, 0, size - off)) return nullptr;
            return text;
        }
        if (k < key) lo = mid + 1;
        else hi = mid;
    }
    return nullptr;
}

}  // namespace

const char* GetText(int group, int number) {
    uint32_t key = static_cast<uint32_t>(group) * 65536u + static_cast<uint32_t>(number);
    if (const char* text = FindText(table, tableSize, key)) return text;
    if (const char* text = FindText(fallback, fallbackSize, key)) return text;
    return "";
}

std::string ReadSetting(const char* key, const char* def) {
    // The user's own config.ini lets a teacher without root change the
    // settings of an installed program; each key it does not set comes
    // from the shared one.
    if (DataFolder()[0]) {
        std::string own = std::string(DataFolder()) + kConfigFile;
        std::optional<std::string> value = ReadValue(own.c_str(), kSection, key);
        if (value && !value->empty()) return *value;
    }
    return GetConfig(kConfigFile, kSection, key, def);
}
