// strcomp SRC OUT: compiles the UTF-8 text source into the string file.
#include <cstdio>
#include <string>

#include "tools/lib/strcompiler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: strcomp SRC OUT\n"
                        "  SRC lines: group<TAB>number<TAB>text (UTF-8, escapes \\\\ \\t \\n)\n");
        return 2;
    }
    std::string error;
    if (!CompileStringFile(argv[1], argv[2], error)) {
        fprintf(stderr, "strcomp: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
