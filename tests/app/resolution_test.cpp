// The resolution chosen from config.ini in the current folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/app.h"
#include "core/display.h"

namespace {

// Makes a new temporary folder the current one for each test and returns to the old folder
// afterwards.
class ResolutionTest : public ::testing::Test {
protected:
    std::string oldDir;
    std::string dir;
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        oldDir = buf;
        char tmpl[] = "/tmp/dorva-resolution-XXXXXX";
        // mkdtemp writes the final name over the X's, so tmpl must be a writable array.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        // rmdir removes only empty folders, so the file has to go first.
        std::remove("config.ini");
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        rmdir(dir.c_str());
        // The display mode is global and would otherwise carry over into later tests.
        SetDisplayMode(1);
    }
    void WriteConfig(const char* text) {
        FILE* f = std::fopen("config.ini", "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
};

TEST_F(ResolutionTest, ValueTable) {
    struct Case {
        const char* value;   // null: no config.ini at all
        int defaultIndex;
        int index, width, height, num, den;
    };
    // The scale is the width over 640 in lowest terms: 800/640 = 5/4 and 1024/640 = 8/5. A capital
    // X and a trailing blank are accepted. A value that is not recognised gives the default index
    // but stays at 640x480, as "big" with default 3 shows.
    const Case cases[] = {
        {"640x480", 2, 1, 640, 480, 1, 1},      {"800x600", 1, 2, 800, 600, 5, 4},
        {"800X600", 1, 2, 800, 600, 5, 4},      {"1024X768", 1, 3, 1024, 768, 8, 5},
        {"800*600", 1, 1, 640, 480, 1, 1},      {"800x600 ", 1, 2, 800, 600, 5, 4},
        {"", 1, 1, 640, 480, 1, 1},             {"big", 3, 3, 640, 480, 1, 1},
        {nullptr, 1, 1, 640, 480, 1, 1},
    };
    for (const Case& c : cases) {
        std::string label = c.value ? std::string("RESOLUTION=") + c.value : "no config.ini";
        // Starts each case from mode 1, so a size set by the case before cannot pass for this
        // one's.
        SetDisplayMode(1);
        std::remove("config.ini");
        if (c.value) WriteConfig(("[global]\nRESOLUTION=" + std::string(c.value) + "\n").c_str());
        EXPECT_EQ(SelectResolution(c.defaultIndex), c.index) << label;
        EXPECT_EQ(screenWidth, c.width) << label;
        EXPECT_EQ(screenHeight, c.height) << label;
        EXPECT_EQ(scaleNum, c.num) << label;
        EXPECT_EQ(scaleDen, c.den) << label;
    }
}

// The [global] section exists but lacks the key, so the default 1 must win; reading the other
// section's 800x600 would give 2.
TEST_F(ResolutionTest, KeyOfAnotherSectionIsNotRead) {
    WriteConfig("[other]\nRESOLUTION=800x600\n[global]\nFULLSCREEN=0\n");
    EXPECT_EQ(SelectResolution(1), 1);
    EXPECT_EQ(screenWidth, 640);
}

}  // namespace
