// The desktop requests: the loader (library search, missing library or
// entry point) and the project's own desktop-services library driven
// through fake lp, clipboard and xdg-user-dir programs placed first on PATH
// that record how they were called.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/dstring.h"
#include "base/element.h"
#include "base/installation.h"
#include "base/tempfolder.h"
#include "platform/desktop.h"

namespace {

std::string LibraryFile() {
    const char* dir = getenv("DORVA_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/libdravolin.so";
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a desktop does with an Exec line: the file's string escapes first,
// then the quoting rules of the Exec key, then %% to %.
std::vector<std::string> ExecArguments(const std::string& value) {
    std::string line;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            char c = value[++i];
            line += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            line += value[i];
        }
    }
    std::vector<std::string> args;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && std::string("\"`$\\").find(line[i + 1]) != std::string::npos)
                    ++i;
                arg += line[i];
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ') arg += line[i++];
        }
        std::string unpercent;
        for (size_t k = 0; k < arg.size(); ++k) {
            unpercent += arg[k];
            if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%') ++k;
        }
        args.push_back(unpercent);
    }
    return args;
}

// The value of `key` in a desktop entry's text, or "(none)".
std::string EntryValue(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    return "(none)";
}

// A folder of fake programs put first on PATH; each call of a fake appends
// its arguments (one per line, then "--end--") to <name>.calls and keeps its
// standard input in <name>.stdin.
class DesktopTest : public TempFolder {
protected:
    std::string fakes, oldPath;
    std::vector<std::pair<std::string, std::string>> savedEnv;

    void SetUp() override {
        TempFolder::SetUp();
        fakes = Path("bin");
        mkdir(fakes.c_str(), 0755);
        // Only the fakes and the two tools they use: no real lp, xclip or
        // xdg-user-dir, whether the machine has them or not.
        std::string tools = Path("tools");
        mkdir(tools.c_str(), 0755);
        for (const char* tool : {"/bin/cat", "/usr/bin/dirname"})
            ASSERT_EQ(symlink(tool, (tools + strrchr(tool, '/')).c_str()), 0);
        oldPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (fakes + ":" + tools).c_str(), 1);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "FAKE_STATUS", "FAKE_DESKTOP"}) {
            const char* v = getenv(name);
            savedEnv.push_back({name, v ? v : std::string("\x01")});
        }
        unsetenv("WAYLAND_DISPLAY");
        setenv("DISPLAY", ":99", 1);
        SetDesktopLibraryFile(LibraryFile().c_str());
    }
    void TearDown() override {
        SetDesktopLibraryFile(nullptr);
        setenv("PATH", oldPath.c_str(), 1);
        for (auto& [name, value] : savedEnv) {
            if (value == "\x01") unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        TempFolder::TearDown();
    }

    // A fake shadowing the programs that are really installed only by
    // being first on PATH; `extra` runs after the recording.
    void Fake(const std::string& name, const std::string& extra = "") {
        std::string path = fakes + "/" + name;
        std::ofstream f(path);
        f << "#!/bin/sh\n"
          << "d=$(dirname \"$0\")\n"
          << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$d/" << name << ".calls\"\n"
          << "echo --end-- >> \"$d/" << name << ".calls\"\n"
          << "cat > \"$d/" << name << ".stdin\"\n"
          << extra << "\n"
          << "exit ${FAKE_STATUS:-0}\n";
        f.close();
        chmod(path.c_str(), 0755);
    }
    // The calls of a fake: each the list of its arguments.
    std::vector<std::vector<std::string>> Calls(const std::string& name) {
        std::vector<std::vector<std::string>> calls(1);
        std::istringstream in(ReadText(fakes + "/" + name + ".calls"));
        std::string line;
        while (std::getline(in, line)) {
            if (line == "--end--") calls.emplace_back();
            else calls.back().push_back(line);
        }
        calls.pop_back();
        return calls;
    }
    std::string Input(const std::string& name) { return ReadText(fakes + "/" + name + ".stdin"); }
};

TEST(DesktopLoader, LooksBesideTheProgramThenInItsLibraryFolderThenAsksTheLinker) {
    std::vector<std::string> places = DesktopLibraryCandidates("/opt/dorva/bin/dorva");
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0], "/opt/dorva/bin/libdravolin.so");
    // Installed: <prefix>/bin/dorva finds <prefix>/lib.../dorva/libdravolin.so.
    EXPECT_EQ(places[1].rfind("/opt/dorva/bin/../lib", 0), 0u) << places[1];
    EXPECT_NE(places[1].find("/dorva/libdravolin.so"), std::string::npos) << places[1];
    EXPECT_EQ(places[2], "libdravolin.so");
    // A program path that is not absolute gives no folder to look in.
    EXPECT_EQ(DesktopLibraryCandidates("dorva"), std::vector<std::string>{"libdravolin.so"});
    EXPECT_EQ(DesktopLibraryCandidates(""), std::vector<std::string>{"libdravolin.so"});
}

TEST(DesktopLoader, MissingLibraryOrEntryPointDoesNothing) {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 16, 0xF800, 0x07E0, 0x001F, 0);
    TStringList lines;
    lines.Append(new dstring("a line"));
    // No such file; then a library that has none of the entry points.
    for (const char* library : {"/nonexistent/libdravolin.so", "libm.so.6"}) {
        SCOPED_TRACE(library);
        SetDesktopLibraryFile(library);
        EXPECT_FALSE(PrintScreenImage(picture));
        EXPECT_FALSE(PrintTextFile(lines, "title"));
        EXPECT_FALSE(CopyFileToClipboard("/etc/hostname"));
        EXPECT_FALSE(CreateDesktopIcon("Dorva Anna", "exercises", "Anna"));
    }
    SetDesktopLibraryFile(nullptr);
    SDL_FreeSurface(picture);
}

TEST_F(DesktopTest, TheLibraryIsUnloadedAfterEachRequest) {
    Fake("lp");
    TStringList lines;
    lines.Append(new dstring("x"));
    EXPECT_TRUE(PrintTextFile(lines, "t"));
    EXPECT_EQ(dlopen(LibraryFile().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(DesktopTest, PrintingATextIsOneJobWithItsTitleInUtf8) {
    Fake("lp");
    TStringList lines;
    for (const char* s : {"Zo\xEB - Game : 01/02/2024 - 10:00:00", "", "3 + 4 = 7"}) lines.Append(new dstring(s));
    ASSERT_TRUE(PrintTextFile(lines, "Zo\xEB"));
    auto calls = Calls("lp");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"-t", "Zo\xC3\xAB", "-n", "1"}));
    EXPECT_EQ(Input("lp"), "Zo\xC3\xAB - Game : 01/02/2024 - 10:00:00\n\n3 + 4 = 7\n");

    // An empty list is still a job (an empty page), not a crash.
    TStringList none;
    EXPECT_TRUE(PrintTextFile(none, ""));
    EXPECT_EQ(Calls("lp").size(), 2u);
}

TEST_F(DesktopTest, PrintingTheScreenSendsItsPixelsFittedToThePage) {
    Fake("lp");
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 16, 0xF800, 0x07E0, 0x001F, 0);
    Uint16* px = static_cast<Uint16*>(s->pixels);
    px[0] = 0xF800;                  // red
    px[1] = 0x07E0;                  // green
    px[2] = 0x001F;                  // blue
    px[s->pitch / 2 + 0] = 0xFFFF;   // white, then black
    ASSERT_TRUE(PrintScreenImage(s));
    auto calls = Calls("lp");
    ASSERT_EQ(calls.size(), 1u);
    std::vector<std::string> expected = {"-t", "", "-n", "1", "-o", "fit-to-page"};   // no string file: empty title
    EXPECT_EQ(calls[0], expected);
    std::string job = Input("lp");
    std::string head = "P6\n3 2\n255\n";
    ASSERT_EQ(job.size(), head.size() + 3 * 2 * 3);
    EXPECT_EQ(job.substr(0, head.size()), head);
    const unsigned char* rgb = reinterpret_cast<const unsigned char*>(job.data() + head.size());
    const unsigned char want[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(rgb[i * 3 + c], want[i][c]) << "pixel " << i << " component " << c;
    SDL_FreeSurface(s);
}

TEST_F(DesktopTest, PrintingFailsQuietlyWithoutLpAndSaysSoWhenLpRefuses) {
    TStringList lines;
    lines.Append(new dstring("x"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PrintTextFile(lines, "t"));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("lp not found"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    Fake("lp");
    setenv("FAKE_STATUS", "1", 1);   // e.g. no printer set up
    EXPECT_FALSE(PrintTextFile(lines, "t"));
}

TEST_F(DesktopTest, ClipboardUsesTheToolOfTheSessionThatIsThere) {
    std::string file = Path("report.txt");
    std::ofstream(file, std::ios::binary) << "Zo\xEB\r\n1 + 1 = 2\r\n";
    const std::string utf8 = "Zo\xC3\xAB\r\n1 + 1 = 2\r\n";
    struct Case {
        bool wayland;
        std::vector<std::string> installed;
        std::string used;   // "" when none may be used
        std::vector<std::string> args;
    } cases[] = {
        {true, {"wl-copy", "xclip", "xsel"}, "wl-copy", {"--type", "text/plain;charset=utf-8"}},
        {true, {"xsel"}, "xsel", {"--clipboard", "--input"}},
        {false, {"wl-copy", "xclip", "xsel"}, "xclip", {"-selection", "clipboard", "-target", "UTF8_STRING", "-in"}},
        {false, {"wl-copy", "xsel"}, "xsel", {"--clipboard", "--input"}},
        {false, {"wl-copy"}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used + (c.wayland ? " (Wayland)" : " (X11)"));
        ASSERT_EQ(system(("/bin/rm -f '" + fakes + "'/*").c_str()), 0);
        if (c.wayland) setenv("WAYLAND_DISPLAY", "wayland-0", 1);
        else unsetenv("WAYLAND_DISPLAY");
        for (const std::string& tool : c.installed) Fake(tool);
        testing::internal::CaptureStderr();
        bool copied = CopyFileToClipboard(file.c_str());
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(copied, !c.used.empty());
        for (const std::string& tool : c.installed) {
            auto calls = Calls(tool);
            if (tool != c.used) {
                EXPECT_TRUE(calls.empty()) << tool << " was called too";
                continue;
            }
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], c.args);
            EXPECT_EQ(Input(tool), utf8);
        }
        if (c.used.empty()) EXPECT_NE(said.find("xclip or xsel not found"), std::string::npos) << said;
        else EXPECT_EQ(said, "");
    }
    // A file that cannot be read copies nothing.
    EXPECT_FALSE(CopyFileToClipboard(Path("missing.txt").c_str()));
}

TEST_F(DesktopTest, DesktopIconStartsTheProgramForExactlyThatPupil) {
    Fake("xdg-user-dir", "printf '%s\\n' \"$FAKE_DESKTOP\"");
    std::string desktop = Path("Schreibtisch");   // named by the user, not made yet
    setenv("FAKE_DESKTOP", desktop.c_str(), 1);
    // Blanks (two in a row), quotes, shell and field-code characters,
    // backslashes and an accented letter (Latin-1 inside the program).
    const std::vector<std::string> pupils = {"Anna", "Zo\xEB \"Li\"  $HOME", "a\\b `x` 50% %f 'q'"};
    std::vector<std::string> files;
    for (const std::string& pupil : pupils) {
        SCOPED_TRACE(pupil);
        std::string name = "Dorva " + pupil;
        ASSERT_TRUE(CreateDesktopIcon(name.c_str(), "Number line exercises", pupil.c_str()));
        auto calls = Calls("xdg-user-dir");
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), std::vector<std::string>{"DESKTOP"});

        std::string listing;
        std::string found;
        FILE* ls = popen(("/bin/ls -1 '" + desktop + "'").c_str(), "r");
        char buf[512];
        while (fgets(buf, sizeof buf, ls)) listing += buf;
        pclose(ls);
        std::istringstream names(listing);
        std::string entry;
        int count = 0;
        while (std::getline(names, entry)) {
            ++count;
            if (std::find(files.begin(), files.end(), entry) == files.end()) found = entry;
        }
        ASSERT_EQ(count, static_cast<int>(files.size()) + 1) << "one new entry per pupil:\n" << listing;
        files.push_back(found);
        std::string path = desktop + "/" + found;
        EXPECT_EQ(found.substr(found.size() - 8), ".desktop");
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_TRUE(st.st_mode & S_IXUSR) << "desktops start only executable launchers";

        std::string text = ReadText(path);
        std::vector<std::string> args = ExecArguments(EntryValue(text, "Exec"));
        ASSERT_EQ(args.size(), 2u) << EntryValue(text, "Exec");
        EXPECT_EQ(args[0], ExecutablePath());
        // The program's command line is UTF-8 (it converts back to Latin-1).
        std::string utf8;
        for (unsigned char c : pupil) {
            if (c < 0x80) utf8 += static_cast<char>(c);
            else utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        }
        EXPECT_EQ(args[1], utf8);
        EXPECT_EQ(EntryValue(text, "Icon"), "dorva");
        // Not installed (a test program): it must start in this folder.
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        EXPECT_EQ(EntryValue(text, "Path"), cwd);
        ASSERT_EQ(access("/usr/bin/desktop-file-validate", X_OK), 0) << "scripts/setup-deps.sh installs it";
        {
            std::string cmd = "/usr/bin/desktop-file-validate '" + path + "' 2>&1";
            FILE* v = popen(cmd.c_str(), "r");
            std::string out;
            while (fgets(buf, sizeof buf, v)) out += buf;
            EXPECT_EQ(pclose(v), 0) << out;
            EXPECT_EQ(out, "") << text;
        }
    }
    // The same pupil again replaces the icon instead of adding one.
    ASSERT_TRUE(CreateDesktopIcon("Dorva Anna", "again", "Anna"));
    EXPECT_NE(ReadText(desktop + "/" + files[0]).find("Comment=again"), std::string::npos);
}

TEST_F(DesktopTest, DesktopIconNeedsXdgUserDirAndSaysSo) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CreateDesktopIcon("Dorva Anna", "exercises", "Anna"));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("xdg-user-dir not found"), std::string::npos) << said;
    // A name that would break the entry's lines makes no icon.
    Fake("xdg-user-dir", "printf '%s\\n' \"$FAKE_DESKTOP\"");
    setenv("FAKE_DESKTOP", Path("Desktop").c_str(), 1);
    EXPECT_FALSE(CreateDesktopIcon("Dorva Anna", "exercises", "An\nna"));
    EXPECT_TRUE(CreateDesktopIcon("Dorva Anna", "exercises", "Anna"));
}

}  // namespace
