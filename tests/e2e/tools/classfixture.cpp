// Writes the hand-worked class of the tests into a data folder, and its
// spreadsheet as it must come out, for the end-to-end scripts:
//   classfixture DATAFOLDER EXPECTED_CSV
#include <cstdio>

#include "../../game/model/classfixture.h"
#include "game/model/usersettings.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: classfixture DATAFOLDER EXPECTED_CSV\n");
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/";
    classfixture::Write(folder.c_str(), sizeof(UserSettings), &defaultSettings);
    FILE* f = fopen(argv[2], "wb");
    if (!f) return 1;
    std::string csv = classfixture::Csv();
    bool ok = fwrite(csv.data(), 1, csv.size(), f) == csv.size();
    return fclose(f) == 0 && ok ? 0 : 1;
}
