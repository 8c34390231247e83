/*
 * Fills a string list with the names found in one folder, filtered and reshaped by the scan flags.
 * The constructor stores the extension first because Scan uses it as its filter. Scan gathers
 * names in a vector and appends them once sorted, so a further call adds its own sorted run behind
 * the entries already there.
 */
#include "base/filelist.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "base/dstring.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Names differing only in case fall back to byte order, "Ab" before "ab", so the result does
    // not depend on the reading order.
    return a < b;
}

bool EqualIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
    return *a == *b;
}

}  // namespace

TFileList::TFileList(const char* folder, const char* ext, int scanFlags) {
    extension = ext ? ext : "";
    Scan(folder, scanFlags);
}

TFileList::~TFileList() = default;

int TFileList::Scan(const char* folder, int scanFlags) {
    std::string base = folder && *folder ? folder : ".";
    DIR* d = opendir(base.c_str());
    if (!d) return 0;
    if (base.back() != '/') base += '/';
    int offered = 0;
    std::vector<std::string> names;
    const char* ext = extension.c_str();
    size_t extLen = extension.size();
    while (struct dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        // Counted ahead of the filters, so the result can exceed the number of names appended.
        ++offered;
        if (e->d_name[0] == '.') continue;   // hidden
        bool isFolder;
        if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) {
            isFolder = e->d_type == DT_DIR;
        } else {
            struct stat st;
            // stat follows a link to its target; a broken link fails here and is treated as a
            // file.
            isFolder = stat((base + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        std::string name = e->d_name;
        if (isFolder) {
            if (!(scanFlags & ScanFolders)) continue;
            if (scanFlags & ScanFiles) name += '/';
        } else {
            if (!(scanFlags & ScanFiles)) continue;
            if (extLen) {
                // Only the part from the last dot is compared: "a.tar.gz" matches ".gz" but not
                // ".tar.gz".
                const char* dot = strrchr(e->d_name, '.');
                if (name.size() < extLen || !dot || !EqualIgnoringCase(dot, ext)) continue;
            }
            if (scanFlags & ScanNoExtension) {
                // Cuts at the first dot, so "a.b.txt" becomes "a"; the extension test has already
                // used the full name.
                size_t dot = name.find('.');
                if (dot != std::string::npos) name.erase(dot);
            }
        }
        // Done before sorting, so the order follows the names as shown.
        if (scanFlags & ScanSpaces) std::replace(name.begin(), name.end(), '_', ' ');
        names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    for (const std::string& n : names) Append(new dstring(n.c_str()));
    return offered;
}
