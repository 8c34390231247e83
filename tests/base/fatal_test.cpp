/*
 * Checks that FatalError prints its message to standard error, shows it through a dialog program
 * when there is a display, and ends the process with code 1. Each call runs in a child process
 * through EXPECT_EXIT, which compares the exit code and the error output. For the dialogs, a
 * script with the program's name is put in a folder that becomes the whole PATH. The script logs
 * what it was given, and the parent then compares the log with the expected arguments.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fatal.h"
#include "base/folder.h"

namespace {

std::string Temp(const std::string& name) {
    return testing::TempDir() + "dorva_fatal_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadText(const std::string& path) {
    size_t size = 0;
    unsigned char* b = ReadWholeFile(path.c_str(), &size);
    // Built with the size, so zero bytes inside the file do not cut the text short.
    std::string s = b ? std::string(reinterpret_cast<char*>(b), size) : "<missing>";
    delete[] b;
    return s;
}

// A fake dialog program that writes its arguments, one per line, and its
// standard input to `log`.
void MakeFakeDialog(const std::string& dir, const char* name, const std::string& log) {
    std::string path = dir + "/" + name;
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    // The script sets its own PATH because the test narrows the inherited one to the fake folder,
    // where cat would not be found. The doubled percent sign leaves a plain %s for the shell's
    // printf.
    fprintf(f, "#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%%s\\n' \"$a\"; done > '%s'\n", log.c_str());
    // Only the xmessage call starts with -center, and it passes the message on standard input. The
    // others must not wait for input here.
    fprintf(f, "if [ \"$1\" = -center ]; then cat >> '%s'; fi\n", log.c_str());
    fclose(f);
    chmod(path.c_str(), 0755);
}

}  // namespace

TEST(FatalErrorDeathTest, WritesTheTextAndExitsWithOne) {
    GTEST_FLAG_SET(death_test_style, "fast");   // the child shares the paths made here
    // Without a display no dialog is tried, so the error output is all there is to check.
    unsetenv("DISPLAY");
    EXPECT_EXIT(FatalError("Can't load resources:", "resource.bin"), testing::ExitedWithCode(1),
                "^ERROR: Can't load resources: resource.bin\n$");
    // The joining blank is added even when the text already ends in one, hence two blanks.
    EXPECT_EXIT(FatalError("Non esiste il profilo di ", "Red Fox"), testing::ExitedWithCode(1),
                "ERROR: Non esiste il profilo di  Red Fox\n");
    // Null arguments count as empty texts, and the joining blank remains.
    EXPECT_EXIT(FatalError(nullptr, nullptr), testing::ExitedWithCode(1), "^ERROR:  \n$");
    // 259 characters at most: 200 + blank + 58 of the detail.
    std::string cut = "ERROR: " + std::string(200, 'a') + " " + std::string(58, 'b') + "\n";
    EXPECT_EXIT(FatalError(std::string(200, 'a').c_str(), std::string(300, 'b').c_str()),
                testing::ExitedWithCode(1), "^" + cut + "$");
}

TEST(FatalErrorDeathTest, ShowsTheBoxWithoutAShell) {
    GTEST_FLAG_SET(death_test_style, "fast");   // the child shares the paths made here
    struct Case { const char* program; std::string expect; };
    // Holds what a shell, a markup parser or an option parser would change, and ends in a Latin-1
    // e grave. It must arrive literally.
    const std::string text = "bad: $(touch x) \"q\" <b>&amp; -x \xE8";
    // The last byte, 0xE8, becomes the two bytes C3 A8. zenity and kdialog are expected to get
    // this form, xmessage the Latin-1 one.
    const std::string utf8 = text.substr(0, text.size() - 1) + "\xC3\xA8";
    const Case cases[] = {
        {"zenity", "--error\n--title=ERROR\n--no-markup\n--text=" + utf8 + " d\n"},
        {"kdialog", "--title\nERROR\n--error\n" + utf8 + " d\n"},
        {"xmessage", "-center\n-title\nERROR\n-buttons\nOK\n-file\n-\n" + text + " d"},
    };
    std::string dir = Temp("bin");
    for (const Case& c : cases) {
        mkdir(dir.c_str(), 0755);
        std::string log = dir + "/log.txt";
        MakeFakeDialog(dir, c.program, log);
        setenv("DISPLAY", ":77", 1);
        // Copied into a string, because the setenv below may invalidate the pointer from getenv.
        std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", dir.c_str(), 1);
        EXPECT_EXIT(FatalError(text.c_str(), "d"), testing::ExitedWithCode(1), "ERROR: ") << c.program;
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("DISPLAY");
        EXPECT_EQ(ReadText(log), c.expect) << c.program;
        EXPECT_NE(access((dir + "/x").c_str(), F_OK), 0);
        remove(log.c_str());
        remove((dir + "/" + c.program).c_str());
        // rmdir only removes an empty folder, so the log and the script have to go first.
        rmdir(dir.c_str());
    }
}
