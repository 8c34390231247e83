// Prints a journal file one entry per line for the end-to-end scripts:
// kind, a tab, then the data: the number for kinds 3 and 7, else the text up
// to its first zero.
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: journal USERS.DAT\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) return 1;
    unsigned char head[4];
    if (fread(head, 1, 4, f) != 4) return 1;
    unsigned char h[12];
    while (fread(h, 1, 12, f) == 12) {
        auto le = [](const unsigned char* p) {
            return static_cast<int>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<unsigned>(p[3]) << 24);
        };
        int kind = le(h + 4), size = le(h + 8);
        if (size < 0 || size > 1 << 20) break;
        std::vector<unsigned char> data(static_cast<size_t>(size));
        if (size && fread(data.data(), 1, data.size(), f) != data.size()) break;
        if ((kind == 3 || kind == 7) && size == 4)
            printf("%d\t%d\n", kind, le(data.data()));
        else
            printf("%d\t%s\n", kind, std::string(data.begin(), data.end()).c_str());
    }
    fclose(f);
    return 0;
}
