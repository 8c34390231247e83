// The include-direction check (tools/check_layers.py) on small fixture
// trees: a graph that points down passes; a cycle, an upward edge or a
// folder outside the layers fails and says where.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Unset and empty both fall back to the path compiled in: three parents up from
// tests/tools/check_layers_test.cpp drop the file name, tools and tests, which leaves the source
// root.
fs::path SourceDir() {
    const char* v = getenv("DORVA_SOURCE_DIR");
    return v && *v ? fs::path(v) : fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// The status is the exit code of the shell command, or -1 when the shell did not exit normally.
struct CheckRun {
    int status;
    std::string out;   // standard output and error together
};

// Writes the files (path, content) into a fresh tree and checks it.
CheckRun Check(const std::vector<std::pair<std::string, std::string>>& files) {
    // The process id keeps test processes running side by side apart. Calls within one process
    // share the folder, so each clears it before and after use.
    fs::path dir = fs::temp_directory_path() / ("check_layers_test_" + std::to_string(getpid()));
    fs::remove_all(dir);
    for (const auto& [path, text] : files) {
        fs::create_directories((dir / path).parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the script reads it.
        std::ofstream(dir / path) << text;
    }
    // The shell creates out.txt inside the checked tree before the script starts, so the script
    // has to pass over it.
    std::string cmd = "/usr/bin/python3 '" + (SourceDir() / "tools/check_layers.py").string() + "' '" +
                      dir.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. The -1 matches neither the 0 nor the 1
    // the tests expect.
    CheckRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ""};
    std::ifstream f(dir / "out.txt");
    std::ostringstream s;
    s << f.rdbuf();
    r.out = s.str();
    fs::remove_all(dir);
    return r;
}

// The line ends in a newline, so several calls can be joined into one file's text.
std::string Inc(const std::string& header) { return "#include \"" + header + "\"\n"; }

TEST(CheckLayers, PassesADownwardGraphAndCountsItsEdges) {
    CheckRun r = Check({
        {"base/a.h", "#pragma once\n"},
        {"core/event.h", Inc("base/a.h")},
        {"platform/screen.cpp", Inc("base/a.h") + Inc("core/event.h") + Inc("platform/screen.h")},
        {"platform/screen.h", "#pragma once\n#include <SDL/SDL.h>\n"},
        {"ui/view.cpp", Inc("platform/screen.h") + Inc("platform/screen.h") + Inc("generated/steps.h")},
        {"app/main.cpp", Inc("ui/view.h") + Inc("core/event.h")},
        // Tests, benchmarks, tools and build trees may include anything.
        {"tests/ui/view_test.cpp", Inc("app/main.h")},
        {"build-asan/generated/steps.cpp", Inc("app/main.h")},
    });
    EXPECT_EQ(r.status, 0) << r.out;
    // ui/view.cpp names the same header twice and both lines count, hence 2 from a single file.
    EXPECT_NE(r.out.find("ui -> platform: 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("platform -> core: 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("app -> core: 1"), std::string::npos) << r.out;
    // The tree has this folder only below build-asan, so the include in ui/view.cpp must not show
    // up as an edge.
    EXPECT_EQ(r.out.find("generated"), std::string::npos) << "not a folder of the tree\n" << r.out;
    EXPECT_EQ(r.out.find("tests"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("build-asan"), std::string::npos) << r.out;
}

// Edges are between folders, not files: in the first case no file includes itself in a circle, yet
// ui and ui/html depend on each other.
TEST(CheckLayers, FailsOnCyclesUpwardEdgesAndStrayFolders) {
    const struct {
        const char* why;
        std::vector<std::pair<std::string, std::string>> files;
        const char* says;
    } cases[] = {
        {"a sub-folder and its parent include each other",
         {{"ui/view.cpp", Inc("ui/html/page.h")}, {"ui/html/page.cpp", Inc("ui/view.h")}},
         "cycle through ui, ui/html"},
        {"base includes the platform", {{"base/text.cpp", Inc("platform/font.h")}, {"platform/font.h", ""}},
         "base includes platform"},
        {"the core reaches up for the pointer", {{"core/event.cpp", Inc("platform/actor.h")}, {"platform/actor.h", ""}},
         "core includes platform"},
        {"the toolkit includes the shell", {{"ui/dialog.cpp", Inc("app/app.h")}, {"app/app.h", ""}},
         "ui includes app"},
        {"the game includes the screens", {{"game/play/game.cpp", Inc("screens/menu.h")}, {"screens/menu.h", ""}},
         "game/play includes screens"},
        {"the scene reaches up for a game control",
         {{"game/scene/tree.cpp", Inc("game/controls/panel.h")}, {"game/controls/panel.h", ""}},
         "game/scene includes game/controls"},
        {"the toolkit includes the settings dialogs",
         {{"ui/group.cpp", Inc("settings/ops.h")}, {"settings/ops.h", ""}}, "ui includes settings"},
        {"a folder in no layer", {{"extra/x.cpp", Inc("base/a.h")}, {"base/a.h", ""}}, "folder extra is in no layer"},
    };
    for (const auto& c : cases) {
        CheckRun r = Check(c.files);
        // Python also exits with 1 on an uncaught exception, so the status alone proves little;
        // the message below shows that the intended rule was the one that failed.
        EXPECT_EQ(r.status, 1) << c.why << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.why << "\n" << r.out;
    }
}

}  // namespace
