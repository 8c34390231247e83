// The whole data build (pictures, texts, fonts, sounds, music) on a small
// source tree: two clean builds write the same bytes, and after any tool
// changed, an incremental build writes what a clean build with that tool
// writes: the caches must know every program that made their files.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/datatree.h"

namespace fs = std::filesystem;

namespace {

using datatree::BinaryDir;
using datatree::Files;
using datatree::ReadFile;
using datatree::SourceDir;
using datatree::WriteFile;

// Every kind of file the build makes, a little of each: pictures in all
// modes (one with text, set in a system font), a stand-in, the palette, a
// bitmap font, texts, help, spoken clips, both kinds of effects, and a short
// piece of music.
void WriteSources(const fs::path& src) {
    WriteFile(src / "art/palette.tsv", ReadFile(SourceDir() / "data/art/palette.tsv"));
    WriteFile(src / "archive_groups.tsv", ReadFile(SourceDir() / "data/archive_groups.tsv"));
    WriteFile(src / "art/t/dot.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='16'>"
              "<circle cx='10' cy='8' r='6' fill='#e4463b'/></svg>\n");
    WriteFile(src / "art/t/label.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
              "<text x='20' y='15' font-family='DejaVu Sans' font-size='12' text-anchor='middle'>7+5</text></svg>\n");
    WriteFile(src / "art/t/pictures.tsv",
              "Icon\t0\tdot.svg\ticon8\t\n"
              "Pointers\t0\tdot.svg\tpointer8\t\n"
              "Animal1Strip+r\t0\tdot.svg\tkeyed\t\n"
              "Animal1Strip+r\t1\tlabel.svg\topaque\t\n");
    WriteFile(src / "art/slots.tsv", "Pointers\t1\tkeyed\t10x10\n");
    WriteFile(src / "text/strings.txt", "0\t1\tDorva\n1\t2\tcaf\xc3\xa9\n");
    WriteFile(src / "text/ESERCIZI.TXT", "a\nb\nc\nd\ne\n");
    WriteFile(src / "config.ini", "[global]\nAUDIO=1\n");
    WriteFile(src / "fonts.tsv",
              "menu.ttf\t/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
              "bitmap0\t/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\t11\n");
    WriteFile(src / "help/page.htm", "<b>Hello</b>\n");
    WriteFile(src / "sound/voices.tsv", "name\tvoice\tspeed\tpitch\trange\nmain\ten\t160\t50\t50\n");
    WriteFile(src / "sound/clips.tsv",
              "group\tclip\ttext\tvoice\n"
              "1\t0\tStart at\tmain\n"
              "1\t1\tjump\teffect\n"
              "1\t2\tsuccess\teffect\n"
              "1\t3\t-\t-\n");
    WriteFile(src / "sound/music/Music.lst", "Short\n");
    WriteFile(src / "sound/music/piece1.txt", "tempo 240\ntrack tune bell 0.5\nC5:1 E5:1\n");
}

// A stand-in for a program that runs the real one, then changes what it
// made or how it says its version: `body` is shell code where $REAL is the
// real program.
void WriteWrapper(const fs::path& path, const std::string& real, const std::string& body) {
    WriteFile(path, "#!/bin/sh\nREAL='" + real + "'\n" + body + "\n");
    chmod(path.c_str(), 0755);
}

std::string Which(const std::string& name) {
    std::string path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        fs::path p = fs::path(path.substr(start, end - start)) / name;
        if (access(p.c_str(), X_OK) == 0) return p.string();
        start = end + 1;
    }
    return name;
}

class DataBuildExact : public ::testing::Test {
protected:
    fs::path root, src, scripts, tools, bin;

    void SetUp() override {
        char tmpl[] = "/tmp/dorva-exact-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        src = root / "src";
        WriteSources(src);
        // The scripts and the project's tools are used from copies of their
        // folders, so that a test can put a changed one in place.
        scripts = root / "scripts";
        fs::create_directories(scripts);
        for (const char* s : {"build_data.py", "build_sounds.py", "buildkeys.py", "archivegroups.py", "number_words.py"})
            fs::copy_file(SourceDir() / "tools" / s, scripts / s);
        tools = root / "tools";
        fs::create_directories(tools);
        for (const char* t : {"joinpack", "strcomp", "mkfont"}) fs::create_symlink(BinaryDir() / "tools" / t, tools / t);
        bin = root / "bin";   // put before PATH: stand-ins for external programs
        fs::create_directories(bin);
    }

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs both build scripts into out with the given cache; the exit
    // status, the messages in `log`.
    int Build(const std::string& name, const std::string& cacheName, std::string* log = nullptr) {
        fs::path logFile = root / "log.txt";
        std::string common = " --jobs 2 --src '" + src.string() + "' --out '" + (root / name).string() + "' --cache '" +
                             (root / cacheName).string() + "' --tools '" + tools.string() + "'";
        std::string cmd = "PATH='" + bin.string() + "':\"$PATH\"; export PATH; " + "/usr/bin/python3 '" +
                          (scripts / "build_data.py").string() + "'" + common + " >'" + logFile.string() +
                          "' 2>&1 && /usr/bin/python3 '" + (scripts / "build_sounds.py").string() + "'" + common +
                          " >>'" + logFile.string() + "' 2>&1";
        int rc = system(cmd.c_str());
        if (log) *log = ReadFile(logFile);
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

TEST_F(DataBuildExact, TwoCleanBuildsWriteTheSameBytes) {
    std::string log;
    ASSERT_EQ(Build("a", "cache-a", &log), 0) << log;
    ASSERT_EQ(Build("b", "cache-b", &log), 0) << log;
    auto a = Files(root / "a"), b = Files(root / "b");
    for (const char* f : {"resource.bin", "dorva.str", "ESERCIZI.TXT", "config.ini", "fonts/menu.ttf", "help/page.htm",
                          "wave.bin", "music/Music.lst", "music/Music1.ogg"})
        EXPECT_TRUE(a.count(f)) << f << " was not made";
    ASSERT_EQ(a.size(), b.size());
    for (auto& [name, bytes] : a) EXPECT_TRUE(bytes == b[name]) << name << " differs between two clean builds";
}

// Tools change in two rounds, chosen so that no file is made by two tools of
// one round: a tool whose fingerprint is missing from a cache key cannot
// hide behind another that changed with it.
TEST_F(DataBuildExact, AChangedToolRemakesExactlyWhatItMade) {
    struct Tool {
        const char* name;
        bool external;      // found on PATH, else one of the project's tools
        const char* body;   // the stand-in's shell code
    };
    // The project's tools: the same program with a different result.
    // External programs: another version that works a little differently.
    const Tool joinpack{"joinpack", false, "\"$REAL\" \"$@\" && printf X >>\"$1\""};
    const Tool strcomp{"strcomp", false, "\"$REAL\" \"$@\" && printf X >>\"$2\""};
    const Tool mkfont{"mkfont", false, "\"$REAL\" \"$@\" && printf X >>\"$3\""};
    const Tool rsvg{"rsvg-convert", true, "exec \"$REAL\" --background-color='#00ff00' \"$@\""};
    const Tool sox{"sox", true, "exec \"$REAL\" \"$@\" vol 0.5"};
    const Tool oggenc{"oggenc", true, "exec \"$REAL\" -c comment=other \"$@\""};
    struct Round {
        std::vector<Tool> tools;
        std::vector<std::string> changes;   // the files that differ from the first build
    } rounds[] = {
        {{strcomp, mkfont, rsvg, sox}, {"dorva.str", "resource.bin", "wave.bin", "music/Music1.ogg"}},
        {{joinpack, oggenc}, {"resource.bin", "wave.bin", "music/Music1.ogg"}},
    };
    std::string log;
    ASSERT_EQ(Build("out", "cache", &log), 0) << log;
    const auto first = Files(root / "out");
    const std::vector<Tool>* previous = nullptr;
    int n = 0;
    for (const Round& r : rounds) {
        SCOPED_TRACE("round " + std::to_string(n + 1));
        for (const Tool& t : previous ? *previous : std::vector<Tool>{}) {   // the real program back
            fs::remove((t.external ? bin : tools) / t.name);
            if (!t.external) fs::create_symlink(BinaryDir() / "tools" / t.name, tools / t.name);
        }
        for (const Tool& t : r.tools) {
            fs::path place = (t.external ? bin : tools) / t.name;
            std::string real = t.external ? Which(t.name) : (BinaryDir() / "tools" / t.name).string();
            fs::remove(place);
            WriteWrapper(place, real, t.body);
        }
        previous = &r.tools;
        ASSERT_EQ(Build("out", "cache", &log), 0) << log;
        const std::string clean = "clean" + std::to_string(++n);
        ASSERT_EQ(Build(clean, clean + "-cache", &log), 0) << log;
        auto after = Files(root / "out"), want = Files(root / clean);
        ASSERT_EQ(after.size(), want.size());
        for (auto& [name, bytes] : want) {
            EXPECT_TRUE(after[name] == bytes) << name << ": the incremental build differs from a clean one";
            bool changes = std::find(r.changes.begin(), r.changes.end(), name) != r.changes.end();
            EXPECT_EQ(bytes != first.at(name), changes) << name;
        }
    }
}

TEST_F(DataBuildExact, AChangedScriptRemakesWhatItMade) {
    std::string log;
    ASSERT_EQ(Build("out", "cache", &log), 0) << log;
    struct Case {
        const char* script;
        bool pictures, sounds;   // made again
    } cases[] = {
        {"build_data.py", true, false},
        {"build_sounds.py", false, true},
        {"buildkeys.py", true, true},
        {"archivegroups.py", true, false},
        {"number_words.py", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        WriteFile(scripts / c.script, ReadFile(scripts / c.script) + "\n# changed\n");
        ASSERT_EQ(Build("out", "cache", &log), 0) << log;
        EXPECT_EQ(log.find("rendering 9 pictures") != std::string::npos, c.pictures) << log;
        EXPECT_EQ(log.find("making 4 file(s)") != std::string::npos, c.sounds) << log;
    }
}

}  // namespace
