/*
 * Chooses the program's language, keeps that choice in the configuration file and installs the
 * matching string tables. A code comes from the setting first and from the environment second, and
 * is reduced to an index into kCodes that the other functions share. UseLanguage turns the index
 * into a file path, loads the table through a per-language cache and sets English beneath it. The
 * cached buffers are what the string lookup reads, so they stay allocated until ReleaseLanguage.
 */
#include "platform/language.h"

#include <unistd.h>
#include <strings.h>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/atomicfile.h"
#include "base/folder.h"
#include "platform/config.h"

namespace {

constexpr const char* kCodes[kLanguageCount] = {"en", "it", "de", "fr", "es"};
constexpr const char* kConfigFile = "config.ini";
constexpr const char* kSection = "global";
constexpr const char* kLanguageKey = "LANGUAGE";

int current = kLanguageEnglish;
// Buffers displaced by a reload under another name, freed only in ReleaseLanguage.
std::vector<std::unique_ptr<unsigned char[]>> retired;

// Each language's table stays loaded once read: texts handed out before a
// change of language may still be on the screen.
struct TLoadedTable {
    std::string name;
    std::unique_ptr<unsigned char[]> data;
    size_t size = 0;
};
TLoadedTable tables[kLanguageCount];

// The table of `language` from `path`, loaded at its first use; null when
// it cannot be read.
const TLoadedTable* Table(int language, const std::string& path) {
    TLoadedTable& t = tables[language];
    // The cache holds one table per language and is keyed by path. The old table is touched only
    // after the new one has loaded and passed its check, so a failed load leaves the slot as it
    // was.
    if (!t.data || t.name != path) {
        size_t size = 0;
        std::unique_ptr<unsigned char[]> data(LoadStringTable(path.c_str(), &size));
        // A damaged file is no table: English stands in, or the start ends.
        if (!data || !StringTableIsWhole(data.get(), size)) return nullptr;
        // A table asked for under another name (tests) replaces the old one
        // only once nothing can point into it any more: kept aside until exit.
        if (t.data) retired.push_back(std::move(t.data));
        t.name = path;
        t.data = std::move(data);
        t.size = size;
    }
    return &t;
}
bool missingTold[kLanguageCount] = {};

// Index of `code` (the first `len` characters, any case) or -1.
int LanguageOfCode(const char* code, size_t len) {
    if (len != 2) return -1;
    for (int i = 0; i < kLanguageCount; ++i) {
        bool same = true;
        for (size_t k = 0; k < 2; ++k) {
            char c = code[k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != kCodes[i][k]) same = false;
        }
        if (same) return i;
    }
    return -1;
}

int Valid(int language) { return language >= 0 && language < kLanguageCount ? language : kLanguageEnglish; }

}  // namespace

const char* LanguageCode(int language) { return kCodes[Valid(language)]; }

int LanguageOfLocale(const char* value) {
    if (!value) return -1;
    // Cuts at the first separator: "de-AT" and "de" both leave length 2 and match, while "C"
    // leaves 1 and "eng" 3, which give -1.
    size_t len = strcspn(value, "_.@-:");
    return LanguageOfCode(value, len);
}

int LanguageFromEnvironment(const TEnvLookup& lookup) {
    auto get = [&](const char* name) -> const char* { return lookup ? lookup(name) : std::getenv(name); };
    if (const char* list = get("LANGUAGE")) {
        // A list of preferences: the first one we have wins.
        for (const char* p = list; *p;) {
            size_t len = strcspn(p, ":");
            std::string entry(p, len);
            // Entries that are not ours are passed over: "pt:it_IT:de" gives Italian.
            int language = LanguageOfLocale(entry.c_str());
            if (language >= 0) return language;
            p += len;
            if (*p == ':') ++p;
        }
    }
    // The first locale variable that is set decides, as for every program.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = get(name);
        if (!value || !*value) continue;
        int language = LanguageOfLocale(value);
        // A set variable ends the search even when its language is not ours: LC_ALL=C gives
        // English although LANG may be it_IT.
        return language >= 0 ? language : kLanguageEnglish;
    }
    return kLanguageEnglish;
}

int ProgramLanguage() {
    std::string chosen = ReadSetting(kLanguageKey, "");
    // An absent setting arrives as empty text, which has code length 0 and so falls through to the
    // environment.
    int language = LanguageOfLocale(chosen.c_str());
    return language >= 0 ? language : LanguageFromEnvironment();
}

bool WriteConfigValue(const char* path, const char* section, const char* key, const char* value) {
    std::vector<std::string> lines;
    if (FILE* f = fopen(path, "r")) {
        std::string line;
        int c;
        while ((c = fgetc(f)) != EOF) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        // Keeps a last line that has no newline; it gains one when written back.
        if (!line.empty()) lines.push_back(line);
        bool failed = ferror(f) != 0;
        fclose(f);
        // Never replace a file we could not read whole.
        if (failed) return false;
    }
    auto cleaned = [](std::string line) {
        // Only the copy used for comparing loses its comment and trailing blanks. Untouched lines
        // are written back from `lines` with their comments intact.
        if (size_t semi = line.find(';'); semi != std::string::npos) line.erase(semi);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        return line;
    };
    auto isHeader = [](const std::string& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; };
    std::string entry = std::string(key) + "=" + value;
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        std::string line = cleaned(lines[i]);
        if (isHeader(line) && strcasecmp(line.substr(1, line.size() - 2).c_str(), section) == 0) break;
    }
    // No such section, which includes a file that does not exist yet: section and entry go at the
    // end.
    if (i == lines.size()) {
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(entry);
    } else {
        // After the section's last entry, or in place of the key's own.
        size_t insertAt = i + 1;
        bool replaced = false;
        for (size_t k = i + 1; k < lines.size(); ++k) {
            std::string line = cleaned(lines[k]);
            if (isHeader(line)) break;
            if (line.empty()) continue;
            size_t eq = line.find('=');
            // Comparing the position of '=' with the key's length rules out longer keys that
            // merely begin with this one: for LANGUAGE it must be 8.
            if (eq == strlen(key) && strncasecmp(line.c_str(), key, eq) == 0) {
                lines[k] = entry;
                replaced = true;
                break;
            }
            // Blank and comment-only lines do not move the insertion point. With the header at 0,
            // an entry at 1, a blank at 2 and the next header at 3, the new entry goes in at 2,
            // above the blank.
            insertAt = k + 1;
        }
        if (!replaced) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    }
    TAtomicFile out(path);
    if (!out.IsOpen()) return false;
    for (const std::string& line : lines) {
        out.Write(line.data(), line.size());
        out.Write("\n", 1);
    }
    return out.Commit();
}

bool SaveProgramLanguage(int language) {
    std::string path = std::string(DataFolder()) + kConfigFile;
    return WriteConfigValue(path.c_str(), kSection, kLanguageKey, LanguageCode(language));
}

std::string LanguageFile(int language, const char* name) {
    language = Valid(language);
    if (language == kLanguageEnglish) return name;
    std::string own = std::string("lang/") + kCodes[language] + "/" + name;
    // The path is relative, so the file is looked for from the current directory.
    if (access(own.c_str(), R_OK) == 0) return own;
    if (!missingTold[language]) {
        missingTold[language] = true;
        fprintf(stderr, "dorva: %s is missing; using English instead\n", own.c_str());
    }
    return name;
}

std::string LocalFile(const char* name) { return LanguageFile(current, name); }

bool UseLanguage(int language, const char* name) {
    language = Valid(language);
    // English is loaded first whatever the language, and a failure returns before any table or
    // `current` has changed.
    const TLoadedTable* english = Table(kLanguageEnglish, name);
    if (!english) return false;
    std::string path = LanguageFile(language, name);
    // LanguageFile returns the bare name for English or a missing file, so equal paths mean there
    // is no separate table. A damaged own file also gives null here, and English then serves
    // alone.
    const TLoadedTable* own = path != name ? Table(language, path) : nullptr;
    if (own) {
        SetStringTable(own->data.get(), own->size);
        SetFallbackStringTable(english->data.get(), english->size);
    } else {
        SetStringTable(english->data.get(), english->size);
        SetFallbackStringTable(nullptr, 0);
    }
    current = language;
    return true;
}

int CurrentLanguage() { return current; }

void ReleaseLanguage() {
    // The string lookup is detached before the buffers are freed. Texts handed out earlier must
    // not be used after this call.
    SetStringTable(nullptr, 0);
    SetFallbackStringTable(nullptr, 0);
    for (TLoadedTable& t : tables) t = TLoadedTable();
    retired.clear();
    current = kLanguageEnglish;
}
