#include "base/folder.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string dataFolder;
bool standInNotice = false;

}  // namespace

const char* DataFolder() { return dataFolder.c_str(); }

void SetDataFolder(const char* prefix, bool standIn) {
    const std::string chosen = prefix ? prefix : "";
    // Choosing the same folder again (start-up does) is not news.
    if (!standIn) standInNotice = false;
    else if (chosen != dataFolder) standInNotice = true;
    dataFolder = chosen;
}

bool TakeStandInNotice() {
    bool tell = standInNotice;
    standInNotice = false;
    return tell;
}

const char* CurrentFolder() {
    static char buf[1024 + 2];
    if (!getcwd(buf, 1024)) buf[0] = 0;
    size_t n = strlen(buf);
    if (n == 0 || buf[n - 1] != '/') {
        buf[n] = '/';
        buf[n + 1] = 0;
    }
    return buf;
}

bool IsFolderReadOnly() {
    FILE* f = fopen("testwrit.tmp", "w");
    if (!f) return true;
    fclose(f);
    remove("testwrit.tmp");
    return false;
}

void EnsureFolder(const char* path) {
    if (!path || !*path) return;
    struct stat st;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return;
    mkdir(path, 0755);   // failures are ignored: later writes report nothing either
}

const char* SystemFontsFolder() {
    // Debian keeps its TrueType fonts under /usr/share/fonts/truetype/ (one
    // sub-folder per package); fall back to the fonts root, else none.
    static constexpr const char* candidates[] = {"/usr/share/fonts/truetype/", "/usr/share/fonts/"};
    for (const char* c : candidates) {
        struct stat st;
        if (stat(c, &st) == 0 && S_ISDIR(st.st_mode)) return c;
    }
    return "";
}

unsigned char* ReadWholeFile(const char* path, size_t* size) {
    if (size) *size = 0;
    if (!path) return nullptr;
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        fclose(f);
        return nullptr;
    }
    size_t n = static_cast<size_t>(st.st_size);
    // One extra zero byte after the content so text files can be read as
    // strings; it is not counted in `size`.
    unsigned char* block = new unsigned char[n + 1];
    size_t got = fread(block, 1, n, f);
    fclose(f);
    if (got != n) {
        delete[] block;
        return nullptr;
    }
    block[n] = 0;
    if (size) *size = n;
    return block;
}
