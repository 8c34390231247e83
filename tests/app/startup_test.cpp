// The application object brought up on a copy of the built data folder
// (dummy video and audio drivers).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app.h"
#include "core/commands.h"
#include "core/context.h"
#include "core/display.h"
#include "core/event.h"
#include "base/folder.h"
#include "generated/archivegroups.h"
#include "platform/actor.h"
#include "platform/audio.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "platform/screen.h"

namespace {

// Runs each test inside a temporary copy of the built data folder, since the application is given
// relative file names and the tests write their own config.ini.
class StartupTest : public ::testing::Test {
protected:
    std::string oldDir, dir;
    void SetUp() override {
        const char* bin = std::getenv("DORVA_BINARY_DIR");
        std::string data = std::string(bin ? bin : ".") + "/gamedata";
        struct stat st;
        // The skip returns from SetUp at once, with dir still empty; TearDown relies on that.
        if (stat((data + "/resource.bin").c_str(), &st) != 0 || stat((data + "/dorva.str").c_str(), &st) != 0)
            GTEST_SKIP() << "no built data folder at " << data;
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        oldDir = buf;
        char tmpl[] = "/tmp/dorva-startup-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // The "/." copies the contents of the folder, hidden files included, and not the folder
        // itself.
        ASSERT_EQ(std::system(("cp -a '" + data + "/.' '" + dir + "/'").c_str()), 0);
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        // No folder was made, so there is nothing to leave or remove, and oldDir may not be set
        // either.
        if (dir.empty()) return;
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        std::system(("rm -rf '" + dir + "'").c_str());
        SetDisplayMode(1);
    }
    void WriteConfig(const char* text) {
        FILE* f = std::fopen("config.ini", "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
};

// Follows one application from choosing the resolution to its deletion, checking the globals it
// sets up and that screen, mouse and resources are null again afterwards.
TEST_F(StartupTest, BringsUpAndReleasesEverything) {
    WriteConfig("[global]\nRESOLUTION=800x600\nFULLSCREEN=0\nAUDIO=0\nJOYSTICK=0\n");
    // Must come before the application is created: the screen checked below is expected in the
    // chosen size.
    ASSERT_EQ(SelectResolution(1), 2);
    ASSERT_EQ(ResolutionIndex, 2);
    application = new TApp("DORVA2", "resource.bin", "dorva.str");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->width, 800);
    EXPECT_EQ(screen->height, 600);
    EXPECT_STREQ(DataFolder(), "");

    // The palette is the archive's triples, the fourth byte left 0.
    TJoinElement* entry = resources->LoadEntry(kGroupPalette, 0);
    ASSERT_NE(entry, nullptr);
    // The entry holds three bytes a colour and the palette four, so colour 5 is read at byte 15
    // and compared at byte 20. The cap of 256 keeps the loop within the palette's colours.
    int count = entry->dataSize / 3 < 256 ? entry->dataSize / 3 : 256;
    for (int i = 0; i < count; i++) {
        EXPECT_EQ(std::memcmp(&palette[i * 4], &entry->data[i * 3], 3), 0) << "colour " << i;
        EXPECT_EQ(palette[i * 4 + 3], 0) << "colour " << i;
    }
    // Given back while resources still exists; deleting the application clears it.
    resources->ReleaseEntry(entry);

    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->image, defaultPointer);
    // The pointer starts in the middle of the screen: 800 / 2 and 600 / 2.
    EXPECT_EQ(mouse->x, 400);
    EXPECT_EQ(mouse->y, 300);
    ASSERT_NE(screen->font, nullptr);
    // The expected kind of font depends on whether the copied folder has a readable menu font.
    EXPECT_EQ(screen->font->IsTrueType(), access("fonts/menu.ttf", R_OK) == 0);
    EXPECT_FALSE(CommandsPending());
    EXPECT_FALSE(IsAudioOpen());   // AUDIO=0

    delete application;
    application = nullptr;
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(mouse, nullptr);
    EXPECT_EQ(resources, nullptr);
}

// Ends the loop it is on after a number of iterations.
class QuitAfter : public TContext {
public:
    // iterations must be at least 1, because the count drops before it is tested: 3 posts the quit
    // on the third Idle call.
    explicit QuitAfter(int iterations) : left_(iterations) {}
    void Idle() override {
        // Comparing with 0 exactly posts the quit once, even if Idle is called again before the
        // loop ends.
        if (--left_ == 0) PostCommand(kCmdQuit);
    }

private:
    int left_;
};

// The classic look keeps the archive's bitmap font at 640x480; the picture
// book, the default, uses the TrueType menu font there too.
TEST_F(StartupTest, TheLooksFontAt640AndTheSoundAndJoysticksAfterTheFirstScreen) {
    // The empty line leaves the THEME key out; an unknown name must give the same font as that
    // default.
    const struct {
        const char* themeLine;
        bool trueType;
    } cases[] = {{"THEME=classic\n", false}, {"", true}, {"THEME=no such look\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.themeLine);
        WriteConfig((std::string("[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=1\nJOYSTICK=1\n") + c.themeLine).c_str());
        SelectResolution(1);
        application = new TApp("DORVA2", "resource.bin", "dorva.str");
        ASSERT_NE(screen->font, nullptr);
        EXPECT_EQ(screen->font->IsTrueType(), c.trueType);   // fonts/menu.ttf exists
        // Asked for, not yet brought up: the first screen comes first.
        EXPECT_FALSE(IsAudioOpen());
        // SDL_WasInit returns the bits of the named subsystems that are running, so false means
        // neither is.
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO | SDL_INIT_JOYSTICK));
        // Lets the loop run a few rounds and then end by itself, which gives sound and joysticks
        // the chance to come up after the first screen.
        SetAbove(application, new QuitAfter(3));
        ::Run(application);
        EXPECT_TRUE(IsAudioOpen());
        EXPECT_TRUE(SDL_WasInit(SDL_INIT_JOYSTICK));
        delete application;
        application = nullptr;
        EXPECT_FALSE(IsAudioOpen());
        // Shuts down the remaining subsystems, so the SDL_WasInit check of the next case does not
        // see this one's.
        SDL_Quit();   // each start as from fresh
    }
}

}  // namespace
