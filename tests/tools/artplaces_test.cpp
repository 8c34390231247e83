// The generator of the hotspot and apple place tables (tools/artplaces.py):
// a table it cannot trust stops the build with a message naming the place,
// and writes nothing.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tools/datatree.h"

namespace fs = std::filesystem;

namespace {

using datatree::ReadFile;
using datatree::SourceDir;
using datatree::WriteFile;

// Both headers end in a newline because rows are appended straight after them; the columns are
// separated by tabs.
const char kHotspotHeader[] = "character\tresolution\tframe\tx_left\tx_right\ty\n";
const char kPlaceHeader[] = "resolution\tplace\tx\ty\n";

// A complete table of `frames` frames per character, every value `v`.
std::string Hotspots(int frames, int v = 40) {
    std::string t = kHotspotHeader;
    // Three characters at three resolutions: Hotspots(8) gives 3 * 3 * 8 = 72 rows below the
    // header, and both x columns and y hold v.
    for (int ch = 1; ch <= 3; ++ch)
        for (int r = 1; r <= 3; ++r)
            for (int f = 0; f < frames; ++f)
                t += std::to_string(ch) + "\t" + std::to_string(r) + "\t" + std::to_string(f) + "\t" +
                     std::to_string(v) + "\t" + std::to_string(v) + "\t" + std::to_string(v) + "\n";
    return t;
}

// Twenty places, 0 to 19, at each of three resolutions, 60 rows in all, every one at (5, 6).
std::string Places() {
    std::string t = kPlaceHeader;
    for (int r = 1; r <= 3; ++r)
        for (int p = 0; p < 20; ++p) t += std::to_string(r) + "\t" + std::to_string(p) + "\t5\t6\n";
    return t;
}

// What is left of one generator run once its directory is gone: the exit status (-1 if it did not
// exit normally), its stderr text, and whether out.h existed.
struct GenRun {
    int status;
    std::string err;
    bool wrote;
};

// The process id keeps parallel test processes apart. The directory is cleared first so that an
// out.h from an earlier run cannot count as written.
GenRun Generate(const std::string& hotspots, const std::string& places) {
    fs::path dir = fs::temp_directory_path() / ("artplaces_test_" + std::to_string(getpid()));
    fs::remove_all(dir);
    WriteFile(dir / "hotspots.tsv", hotspots);
    WriteFile(dir / "apple_places.tsv", places);
    std::string cmd = "/usr/bin/python3 '" + (SourceDir() / "tools/artplaces.py").string() + "' '" +
                      (dir / "hotspots.tsv").string() + "' '" + (dir / "apple_places.tsv").string() + "' '" +
                      (dir / "out.h").string() + "' 2> '" + (dir / "err.txt").string() + "'";
    // system returns a wait status, not the exit code, so it is unpacked with WIFEXITED and
    // WEXITSTATUS. The results must be read before the directory is removed.
    int rc = std::system(cmd.c_str());
    GenRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadFile(dir / "err.txt"), fs::exists(dir / "out.h")};
    fs::remove_all(dir);
    return r;
}

TEST(ArtPlaces, RefusesTablesItCannotTrust) {
    const std::string good = Hotspots(8);
    // The row cases append one bad line to a complete table. The missing frame is cut out between
    // two row starts: character 1, resolution 2, frame 3. The fewer places case drops the last
    // row, place 19 at resolution 3. The negative case lacks the other places too, yet must be
    // refused for its negative x.
    const struct {
        const char* why;
        std::string hotspots, places;
        const char* says;
    } cases[] = {
        {"no header", "1\t1\t0\t40\t40\t40\n", Places(), "hotspots.tsv:1: header"},
        {"not a number", good + "1\t1\tx\t40\t40\t40\n", Places(), "not a whole number"},
        {"short row", good + "1\t1\t0\t40\n", Places(), "columns"},
        {"frame given twice", good + "1\t1\t0\t40\t40\t40\n", Places(), "given twice"},
        {"character out of range", good + "4\t1\t0\t40\t40\t40\n", Places(), "out of range"},
        {"frame out of range", good + "1\t1\t8\t40\t40\t40\n", Places(), "out of range"},
        {"implausible offset", Hotspots(8, 5000), Places(), "not plausible"},
        {"a frame missing at one resolution", good.substr(0, good.find("1\t2\t3\t")) + good.substr(good.find("1\t2\t4\t")),
         Places(), "character 1 needs the same frames"},
        {"fewer places", good, Places().substr(0, Places().rfind("3\t19\t")), "needs places 0..19"},
        {"place out of range", good, Places() + "1\t20\t5\t6\n", "out of range"},
        {"negative place", good, std::string(kPlaceHeader) + "1\t0\t-1\t6\n", "negative"},
    };
    for (const auto& c : cases) {
        GenRun r = Generate(c.hotspots, c.places);
        // Python also exits with 1 on an uncaught exception, so the status alone proves little;
        // the message must match as well.
        EXPECT_EQ(r.status, 1) << c.why;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.why << ": " << r.err;
        EXPECT_FALSE(r.wrote) << c.why;
    }
    // Fewer than eight frames per character are fine: the rows pad with 0.
    GenRun ok = Generate(Hotspots(6), Places());
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_TRUE(ok.wrote);
}

}  // namespace
