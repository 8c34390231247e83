// joinpack OUT MANIFEST: writes an archive from the files a manifest names.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/lib/joinwriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: joinpack OUT MANIFEST\n"
                        "  MANIFEST lines: id<TAB>subId<TAB>name<TAB>path ('-' = empty entry)\n");
        return 2;
    }
    std::vector<JoinEntry> entries;
    std::string error;
    if (!ReadManifest(argv[2], entries, error) || !WriteArchive(argv[1], entries, &error)) {
        fprintf(stderr, "joinpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
