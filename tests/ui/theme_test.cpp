// The looks: their names in config.ini, the choice kept across a start, and
// what the picture book promises a child and a teacher: a broad focus ring
// and underlined hot keys.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/folder.h"
#include "support.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/picturebooktheme.h"
#include "ui/theme.h"

namespace {

TEST(ThemeNames, RoundTripAndStrangeNames) {
    for (int kind = 0; kind < kThemeCount; ++kind) EXPECT_EQ(ThemeOfName(ThemeName(kind)), kind);
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"CLASSIC", kThemeClassic}, {"PictureBook", kThemePictureBook}, {"", -1}, {"modern", -1},
                 {nullptr, -1}};
    for (const auto& c : cases) EXPECT_EQ(ThemeOfName(c.name), c.kind) << (c.name ? c.name : "null");
    EXPECT_STREQ(ThemeName(99), ThemeName(kThemePictureBook)) << "an unknown kind is the default";
}

class ThemeConfigTest : public ::testing::Test {
protected:
    std::string oldDir, dir;
    void SetUp() override {
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        oldDir = buf;
        char tmpl[] = "/tmp/dorva-theme-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_EQ(mkdir("user", 0755), 0);
        SetDataFolder((dir + "user/").c_str());
    }
    void TearDown() override {
        SetDataFolder("");
        UseTheme(kThemeClassic);
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The user's choice is written beside the other settings of the user's file
// and read back at the next start; the shared file only gives the default.
TEST_F(ThemeConfigTest, TheChoiceIsKeptAcrossAStart) {
    EXPECT_EQ(ProgramTheme(), kThemePictureBook) << "no file: the picture book";
    { std::ofstream("config.ini") << "[global]\nTHEME=classic\n"; }
    EXPECT_EQ(ProgramTheme(), kThemeClassic) << "the shared file's look";
    { std::ofstream(dir + "user/config.ini") << "; mine\n[global]\nLANGUAGE=de\n"; }
    ASSERT_TRUE(SaveProgramTheme(kThemePictureBook));
    EXPECT_EQ(Read(dir + "user/config.ini"), "; mine\n[global]\nLANGUAGE=de\nTHEME=picturebook\n");
    EXPECT_EQ(ProgramTheme(), kThemePictureBook) << "the user's file first";
    ASSERT_TRUE(SaveProgramTheme(kThemeClassic));
    EXPECT_EQ(Read(dir + "user/config.ini"), "; mine\n[global]\nLANGUAGE=de\nTHEME=classic\n");
    EXPECT_EQ(ProgramTheme(), kThemeClassic);
    { std::ofstream(dir + "user/config.ini") << "[global]\nTHEME=\x01\xff\n"; }
    EXPECT_EQ(ProgramTheme(), kThemePictureBook) << "a foreign value: the default look";
}

class PictureBookTest : public ::testing::Test {
protected:
    uitest::Env env;
    void TearDown() override {
        env.Drop();
        UseTheme(kThemeClassic);
    }
};

// A focused button's ring is at least 3 pixels of ring colour across its
// left edge, at every resolution, and goes when the focus goes.
TEST_F(PictureBookTest, TheFocusRingIsBroadAndGoesWithTheFocus) {
    for (int w : {640, 800, 1024}) {
        SCOPED_TRACE(w);
        env.Make(w, w * 3 / 4);
        UseTheme(kThemePictureBook);
        TDialog d(0, 0, w - 1, w * 3 / 4 - 1, 0);
        auto* a = new TTextButton(100, 100, 300, 160, "~Yes", -1, 1000, CenterText | CenterVertically);
        auto* b = new TTextButton(100, 200, 300, 260, "~No", -1, 1001, CenterText | CenterVertically);
        d.Insert(a);
        d.Insert(b);
        d.SelectControl(a);
        d.Redraw();
        uint32_t ring = RolePixel(kRoleFocus);
        auto ringAcross = [&](TView* v) {
            int n = 0;
            for (int x = v->x1; x < (v->x1 + v->x2) / 2; ++x) n += env.Px(x, (v->y1 + v->y2) / 2) == ring;
            return n;
        };
        EXPECT_GE(ringAcross(a), 3);
        EXPECT_GE(TPictureBookTheme::RingWidth(), 3);
        EXPECT_EQ(ringAcross(b), 0);
        d.SelectControl(b);
        EXPECT_EQ(ringAcross(a), 0) << "erased";
        EXPECT_GE(ringAcross(b), 3);
    }
}

// The hot-key letter is drawn in the caption's colour and underlined in the
// hot-key colour, so "Yes" never reads as "es".
TEST_F(PictureBookTest, HotKeysAreUnderlinedLettersInTheCaptionsColour) {
    env.Make(640, 480);
    UseTheme(kThemePictureBook);
    TDialog d(0, 0, 639, 479, 0);
    auto* yes = new TTextButton(100, 100, 300, 160, "~Yes", -1, 1000, CenterText | CenterVertically);
    d.Insert(yes);
    d.Redraw();
    uint32_t hot = RolePixel(kRoleHotKey), ink = RolePixel(kRoleBlack);
    int hotTop = 1000, hotBottom = -1, inkBottom = -1, hotCount = 0;
    for (int y = yes->y1 + 6; y <= yes->y2 - 6; ++y) {
        for (int x = yes->x1 + 6; x <= yes->x2 - 6; ++x) {
            uint32_t p = env.Px(x, y);
            if (p == hot) {
                ++hotCount;
                hotTop = std::min(hotTop, y);
                hotBottom = std::max(hotBottom, y);
            }
            if (p == ink) inkBottom = std::max(inkBottom, y);
        }
    }
    EXPECT_GT(hotCount, 10) << "an underline";
    EXPECT_LE(hotBottom - hotTop, 3) << "a line, not a letter";
    EXPECT_GT(hotTop, yes->y1 + (yes->y2 - yes->y1) / 2) << "below the middle of the caption";
    EXPECT_GE(inkBottom, 0) << "the letters in ink";
}

}  // namespace
