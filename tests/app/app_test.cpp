// The application object's own handling of events and the command line.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "app/app.h"
#include "core/commands.h"
#include "core/event.h"
#include "base/datafile.h"
#include "base/folder.h"
#include "game/model/usersettings.h"
#include "../base/tempfolder.h"

namespace {

// Gives each test a new application on a freshly started SDL video system. The input state is
// reset on both sides, so events or commands left by one test do not reach the next.
class AppTest : public ::testing::Test {
protected:
    TApp* app = nullptr;
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ResetInputState();
        app = new TApp();
    }
    void TearDown() override {
        // The application is destroyed while SDL is still running.
        delete app;
        ResetInputState();
        SDL_Quit();
    }
};

TEST_F(AppTest, ApplicationQuitsOnCtrlOrAltWithQOrF4) {
    struct Case {
        SDLKey sym;
        int mod;
        bool quits;
    };
    // Just one of Ctrl and Alt must be held, on either side of the keyboard. Both together, Shift
    // or no modifier at all must leave the queue empty, as must another letter with Ctrl.
    const Case cases[] = {
        {SDLK_q, KMOD_LCTRL, true},  {SDLK_q, KMOD_RALT, true},   {SDLK_F4, KMOD_LALT, true},
        {SDLK_F4, KMOD_RCTRL, true}, {SDLK_q, KMOD_NONE, false},  {SDLK_q, KMOD_LCTRL | KMOD_LALT, false},
        {SDLK_w, KMOD_LCTRL, false}, {SDLK_q, KMOD_LSHIFT, false},
    };
    for (const Case& c : cases) {
        TEvent e;
        ClearEvent(&e);
        e.sdl.type = SDL_KEYDOWN;
        e.sdl.key.keysym.sym = c.sym;
        e.sdl.key.keysym.mod = static_cast<SDLMod>(c.mod);
        app->HandleEvent(&e);
        EXPECT_EQ(CommandsPending(), c.quits) << "sym " << c.sym << " mod " << c.mod;
        // A quit left in the queue would make the next case look as if it had quit too.
        ClearCommands();
    }
    TEvent e;
    ClearEvent(&e);
    e.sdl.type = SDL_QUIT;
    app->HandleEvent(&e);
    // The window's close event is answered with a posted command; PumpEvent fetches it into e so
    // its code can be compared.
    PumpEvent(&e);
    EXPECT_EQ(e.command, kCmdQuit);
}

// With SDL_APPACTIVE, SDL reports gain 0 when the window is minimised and gain 1 when it is
// restored.
TEST_F(AppTest, ApplicationTracksIconifiedState) {
    TEvent e;
    ClearEvent(&e);
    e.sdl.type = SDL_ACTIVEEVENT;
    e.sdl.active.state = SDL_APPACTIVE;
    e.sdl.active.gain = 0;
    app->HandleEvent(&e);
    EXPECT_EQ(app->iconified, 1);
    e.sdl.active.gain = 1;
    app->HandleEvent(&e);
    EXPECT_EQ(app->iconified, 0);
}

// The first argument is the program's own name and is left out, so a count of 1 gives an empty
// string.
TEST(CommandLineTest, ArgumentsJoinWithSingleBlanks) {
    const char* none[] = {"dorva"};
    const char* one[] = {"dorva", "Anna"};
    const char* two[] = {"dorva", "Red", "Fox"};
    EXPECT_EQ(JoinArguments(1, none), "");
    EXPECT_EQ(JoinArguments(2, one), "Anna");
    EXPECT_EQ(JoinArguments(3, two), "Red Fox");
}

class CommandLineUserTest : public TempFolder {};

// A pupil typed in the program (Latin-1) is found from the command line,
// which speaks UTF-8, and comes back as stored, so storing again replaces
// the same pupil; a Latin-1 argument still works.
TEST_F(CommandLineUserTest, AccentedNamesAreFoundFromTheCommandLine) {
    SetDataFolder(dir.c_str());
    UserSettings s = defaultSettings;
    s.level = 4;
    {
        // The inner block ends the store's life before the lookups below open the file again.
        TDataFile store(sizeof s);
        store.AddUser("Nicol\xF2", &s);
        ASSERT_TRUE(store.Save());
    }
    // In order: UTF-8 as stored, capitals except for the accented letter, capitals throughout (C3
    // 92 is the capital of C3 B2), and the raw Latin-1 byte.
    for (const char* arg : {"Nicol\xC3\xB2", "NICOL\xC3\xB2", "NICOL\xC3\x92", "Nicol\xF2"}) {
        // Reset for each argument, so a level loaded by the previous one cannot satisfy the check.
        currentSettings = defaultSettings;
        ASSERT_TRUE(LoadCommandLineUser(arg)) << arg;
        EXPECT_EQ(currentSettings.level, 4) << arg;
        TDataFile store(sizeof s);
        EXPECT_NE(store.FindUser(currentUserName), nullptr) << arg;
    }
    // An unaccented o does not match the accented letter.
    EXPECT_FALSE(LoadCommandLineUser("Nicolo"));
    SetDataFolder("");
    currentUserName[0] = 0;
    currentSettings = defaultSettings;
}

}  // namespace
