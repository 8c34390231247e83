// mkfont TTF POINTSIZE OUT [FIRST LAST]
// Renders the characters FIRST..LAST (Latin-1, default 32..255) of a
// TrueType font into the program's proportional bitmap font (kind 1).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/bitmapfont.h"

namespace {

// Accepts a number only when it uses up the whole argument: "12x" and "" fail. errno is cleared
// first because strtol sets it on overflow but doesn't reset it on success.
bool ParseInt(const char* s, long lo, long hi, long* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (errno || end == s || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long size = 0, first = 32, last = 255;
    // The argument count is tested first, so no missing argument is read. FIRST is parsed before
    // LAST and serves as its lower bound: 65 90 passes, 90 65 gives the usage text.
    if ((argc != 4 && argc != 6) || !ParseInt(argv[2], 1, 500, &size) ||
        (argc == 6 && (!ParseInt(argv[4], 0, 255, &first) || !ParseInt(argv[5], first, 255, &last)))) {
        std::fprintf(stderr, "usage: mkfont TTF POINTSIZE OUT [FIRST LAST]  (0 <= FIRST <= LAST <= 255)\n");
        return 2;
    }
    std::string error;
    const std::vector<uint8_t> bytes = RenderTrueTypeFont(argv[1], int(size), int(first), int(last), &error);
    if (bytes.empty()) {
        std::fprintf(stderr, "mkfont: %s\n", error.c_str());
        return 1;
    }
    // Opened only once the font is complete, so a failed rendering leaves an existing file
    // untouched.
    FILE* out = std::fopen(argv[3], "wb");
    if (!out) {
        std::fprintf(stderr, "mkfont: cannot write %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose stands first so that it runs in either case, and the file is closed before it is
    // removed.
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "mkfont: cannot write %s: %s\n", argv[3], std::strerror(errno));
        std::remove(argv[3]);   // no half-written font left behind
        return 1;
    }
    return 0;
}
