// Switches are read where events are read: a press of the one switch on the
// keyboard reaches the main loop and every modal loop of the game translated
// exactly once. Read twice, the second reading finds the key already used
// and turns the press into a mere hold, so the press would be lost.
#include "tests/game/controlscreen.h"

#include <functional>

#include "core/commands.h"
#include "core/context.h"
#include "game/controls/cont.h"
#include "game/controls/infomessage.h"
#include "game/controls/interrupt.h"
#include "platform/extdev.h"
#include "ui/uicommands.h"

using namespace controltest;

namespace {

// What a context was offered: select presses and releases, Space keys.
struct Seen {
    int presses = 0, releases = 0, spaceKeys = 0;
};

// Counts into `seen` (which outlives it) and ends its loop on the release.
class Recorder : public TContext {
public:
    Recorder(Seen* s, int32_t end) : seen(s), endCommand(end) {}
    void HandleEvent(TEvent* e) override {
        if (e->switchFlags & kSwitchSelectPressed) ++seen->presses;
        if (e->switchFlags & kSwitchSelectReleased) {
            ++seen->releases;
            PostCommand(endCommand);
        }
        if (e->keySym == SDLK_SPACE) ++seen->spaceKeys;
    }

private:
    Seen* seen;
    int32_t endCommand;
};

class SwitchLoops : public ControlScreen {
protected:
    void SetUp() override {
        ControlScreen::SetUp();
        if (IsSkipped()) return;
        currentSettings.control.switchControl = 1;
        currentSettings.control.inputDevice = kDeviceKeyboard;
        currentSettings.control.switchCount = 1;
        ASSERT_TRUE(OpenExternalDevice(currentSettings.control));
        InstallSwitchTranslation();
        // Time passes with every reading; a loop that never ends is stopped.
        readings = 0;
        SetTimeSource([] {
            if (++readings == 20000) PostCommand(kCmdQuit);
            return Now() += 5;
        });
    }
    void TearDown() override {
        RemoveSwitchTranslation();
        CloseExternalDevice();
        ControlScreen::TearDown();
    }
    static void PushSpace() {
        for (uint8_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event ev = {};
            ev.type = type;
            ev.key.keysym.sym = SDLK_SPACE;
            ev.key.keysym.unicode = ' ';
            ASSERT_EQ(SDL_PushEvent(&ev), 0);
        }
    }
    static int readings;
};
int SwitchLoops::readings = 0;

TEST_F(SwitchLoops, OnePressArrivesOnceAsASwitchInTheMainAndAModalLoop) {
    TContext root;
    Seen game, modal;
    auto* screen = new Recorder(&game, kCmdQuit);
    SetAbove(&root, screen);
    PushSpace();
    ::Run(&root);
    EXPECT_EQ(game.presses, 1);
    EXPECT_EQ(game.releases, 1);
    EXPECT_EQ(game.spaceKeys, 0) << "the switch's key never reaches a screen";

    root.quitRequested = 0;
    PushSpace();
    RunModal(screen, new Recorder(&modal, kCmdEndModal));
    EXPECT_EQ(modal.presses, 1);
    EXPECT_EQ(modal.releases, 1);
    EXPECT_EQ(modal.spaceKeys, 0);
    EXPECT_EQ(game.presses, 1) << "the frozen game gets nothing";
    EXPECT_EQ(root.quitRequested, 0) << "the modal loop did not end on the release";
    SetAbove(&root, nullptr);
}

// Each of the game's modal loops gives way to one press of the select switch.
TEST_F(SwitchLoops, EveryModalLoopOfTheGameEndsOnOnePress) {
    SDL_Surface* panel = LoadImage(nullptr, static_cast<uint16_t>(31 + ResolutionIndex), 12);
    ASSERT_NE(panel, nullptr);
    TRect rect{screenWidth - panel->w + 1, screenHeight - panel->h, screenWidth + 1, screenHeight - 1};
    const struct {
        const char* name;
        std::function<void(TContext*)> run;
    } loops[] = {
        {"continue", [&](TContext* c) { RunModal(c, new TContContext(rect, kContinuePictures, ' ', kCmdCloseDialog, panel)); }},
        {"help message", [&](TContext* c) { ShowMessage(c, 50, exercise, 0); }},
        {"pause", [&](TContext* c) { RunModal(c, new TPauseContext()); }},
    };
    for (const auto& loop : loops) {
        TContext root;
        auto* caller = new TContext();
        SetAbove(&root, caller);
        PushSpace();
        loop.run(caller);
        EXPECT_EQ(root.quitRequested, 0) << loop.name << " did not give way to the switch";
        SetAbove(&root, nullptr);
        TakeCommands();
        readings = 0;
    }
    SDL_FreeSurface(panel);
}

}  // namespace
