// The game's help messages: numbers filled in, the box sized around the
// real texts at every resolution, highlighted words in red, and the modal
// run that ends with the sounds stopped. Also the continue and help
// buttons over the command panel.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "generated/archivegroups.h"
#include "core/commands.h"
#include "core/context.h"
#include "tests/game/controlscreen.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "game/controls/cont.h"
#include "game/controls/infomessage.h"
#include "platform/controlsettings.h"
#include "platform/extdev.h"
#include "ui/button.h"
#include "ui/menucontext.h"

using namespace controltest;

namespace {

class MessageTest : public ControlScreenAt {
protected:
    void UseTexts(const std::string& source) {
        std::string error;
        ASSERT_TRUE(CompileStrings(source, "t", table, error)) << error;
        SetStringTable(table.data(), table.size());
    }
    std::vector<unsigned char> table;
};

TEST_P(MessageTest, NumbersAreFilledInAndEmptyLinesLeftOut) {
    UseTexts("10\t2\tOK\n10\t500\tFrom %A by %B to %C.\n10\t501\t\n10\t502\tReach %T, not %X; 100%.\n");
    TInfoDialog d(500, 7, -3, 4, 12);
    ASSERT_EQ(d.lineCount, 2);
    EXPECT_EQ(d.lines[0], "From 7 by -3 to 4.");
    EXPECT_EQ(d.lines[1], "Reach 12, not %X; 100%.");
}

TEST_P(MessageTest, TheBoxIsCentredAroundItsLinesWithTheOkButtonBelow) {
    for (int n : {50, 60, 400}) {
        SCOPED_TRACE(n);
        TInfoDialog d(n, 3, 4, 7, 7);
        ASSERT_GE(d.lineCount, 2);
        size_t longest = 0;
        int widest = 0;
        {
            TTextState keep(env.scr);
            env.scr->font = d.font;
            for (int i = 0; i < d.lineCount; ++i) {
                longest = std::max(longest, d.lines[i].size());
                widest = std::max(widest, HighlightedWidth(d.lines[i].c_str()));
            }
        }
        int cx = (screenWidth - 1) / 2, cy = (screenHeight - 1) / 2;
        int hw = ScaleToScreen(20) + static_cast<int>(longest) * ScaleToScreen(5);
        EXPECT_EQ(d.x1, cx - hw);
        EXPECT_EQ(d.x2, cx + hw);
        EXPECT_EQ(d.y1, cy - d.lineCount * ScaleToScreen(20) - ScaleToScreen(80));
        EXPECT_EQ(d.y2, cy + d.lineCount * ScaleToScreen(20) + ScaleToScreen(80));
        EXPECT_LT(widest, d.x2 - d.x1 - 2 * ScaleToScreen(10)) << "every line fits";
        TTextButton* ok = d.okButton;
        EXPECT_EQ(ok->x1, d.x1 + ScaleToScreen(100));
        EXPECT_EQ(ok->x2, d.x2 - ScaleToScreen(100));
        EXPECT_EQ(ok->y1, d.y2 - ScaleToScreen(60));
        EXPECT_EQ(ok->y2, d.y2 - ScaleToScreen(20));
        EXPECT_EQ(ok->hotKey, SDLK_RETURN);
        EXPECT_EQ(d.current, ok);
        // The last line stays clear of the button.
        EXPECT_LT(d.y1 + ScaleToScreen(50) * d.lineCount + d.font->LineSkip() / 2, ok->y1);
    }
}

TEST_P(MessageTest, ManyLinesStayOnTheScreenAndClearOfTheButton) {
    std::string src = "10\t2\tOK\n";
    for (int i = 0; i < 10; ++i) src += "10\t" + std::to_string(700 + i) + "\tLine " + std::to_string(i) + "\n";
    UseTexts(src);
    TInfoDialog d(700, 0, 0, 0, 0);
    ASSERT_EQ(d.lineCount, 10);
    EXPECT_GE(d.y1, 0);
    EXPECT_LE(d.y2, screenHeight - 1);
    // Short lines: the OK button still has a usable width.
    EXPECT_GE(d.okButton->x2 - d.okButton->x1, ScaleToScreen(80));
    // The last line ends above the button.
    TMenuContext menu(0);
    OpenDialog(&menu, new TInfoDialog(700, 0, 0, 0, 0));
    auto* shown = static_cast<TInfoDialog*>(menu.topDialog);
    TView* ok = shown->okButton;
    uint32_t black = Rgb(0, 0, 0);
    EXPECT_GT(Count(black, shown->x1 + 5, ok->y1 - d.font->LineSkip() * 3 / 2, shown->x2 - 5, ok->y1 - 3), 10)
        << "the tenth line is drawn";
    EXPECT_EQ(Count(black, ok->x1 + 6, ok->y1 + 6, ok->x2 - 6, ok->y2 - 6) > 0, true);   // the caption
    int lastLine = shown->y1 + (shown->y2 - shown->y1 - ScaleToScreen(65) - d.font->LineSkip() / 2) / 10 * 10;
    EXPECT_LT(lastLine + d.font->LineSkip() / 2, ok->y1);
}

TEST_P(MessageTest, HighlightedWordsAreRedAndTheLinesCentred) {
    TMenuContext menu(0);
    OpenDialog(&menu, new TInfoDialog(400, 0, 0, 0, 0));   // "the ~left~ and ~right~ arrows ..."
    auto* d = static_cast<TInfoDialog*>(menu.topDialog);
    uint32_t red = Rgb(255, 0, 0), black = Rgb(0, 0, 0);
    int step = ScaleToScreen(50), h = d->font->LineSkip() / 2;
    for (int i = 0; i < d->lineCount; ++i) {
        SCOPED_TRACE(d->lines[i]);
        int y = d->y1 + step * (i + 1);
        bool marked = d->lines[i].find('~') != std::string::npos;
        EXPECT_EQ(Count(red, d->x1, y - h, d->x2, y + h) > 5, marked);
        // Ink balanced around the screen's centre.
        int left = Count(black, d->x1, y - h, (screenWidth - 1) / 2, y + h) + Count(red, d->x1, y - h, (screenWidth - 1) / 2, y + h);
        int right = Count(black, (screenWidth - 1) / 2 + 1, y - h, d->x2, y + h) +
                    Count(red, (screenWidth - 1) / 2 + 1, y - h, d->x2, y + h);
        EXPECT_GT(left, 0);
        EXPECT_GT(right, 0);
        EXPECT_LT(std::abs(left - right), (left + right) / 3);
    }
}

TEST_P(MessageTest, TheFirstSwitchClosesItWithSwitchControlOnly) {
    for (int scanning : {0, 1}) {
        currentSettings.control.switchControl = static_cast<uint8_t>(scanning);
        TInfoDialog d(50, 0, 0, 0, 0);
        TEvent e = Switches(kSwitchSelectPressed);
        d.HandleEvent(&e);
        EXPECT_EQ(TakeCommands(), scanning ? std::vector<int>{kCmdCloseDialog} : std::vector<int>{}) << scanning;
    }
}

TEST_P(MessageTest, ShowMessageRunsOverTheCallerUntilEnterThenSilencesTheGame) {
    OpenVoice();
    SetExercise(0, 5, 3, 8);
    TContext root;
    auto* caller = new TContext();
    SetAbove(&root, caller);
    env.Clear(Rgb(10, 120, 40));
    auto before = env.Grab(0, 0, screenWidth - 1, screenHeight - 1);
    SayExercise(0, 5, 3, 8);
    ASSERT_TRUE(SoundBusy());
    for (uint8_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event ev = {};
        ev.type = type;
        ev.key.keysym.sym = SDLK_RETURN;
        ev.key.keysym.unicode = 13;
        ASSERT_EQ(SDL_PushEvent(&ev), 0);
    }
    ShowMessage(caller, 50, exercise, 0);
    EXPECT_FALSE(SoundBusy());
    EXPECT_TRUE(env.Grab(0, 0, screenWidth - 1, screenHeight - 1) == before);
    EXPECT_EQ(root.quitRequested, 0);
    ShowMessage(nullptr, 50, exercise, 0);   // no caller: nothing
    SetAbove(&root, nullptr);
}

// With the keyboard as the switch device, Space is the select switch: the
// message, a modal loop the game context does not see, gets it from the pump.
TEST_P(MessageTest, ASwitchUserClosesTheMessageWithTheSelectSwitch) {
    currentSettings.control.switchControl = 1;
    currentSettings.control.inputDevice = kDeviceKeyboard;
    currentSettings.control.switchCount = 1;
    ASSERT_TRUE(OpenExternalDevice(currentSettings.control));
    InstallSwitchTranslation();
    // Time passes with every reading; a loop that never ends is stopped.
    static int readings;
    readings = 0;
    SetTimeSource([] {
        if (++readings == 20000) PostCommand(kCmdQuit);
        return Now() += 5;
    });
    TContext root;
    auto* caller = new TContext();
    SetAbove(&root, caller);
    for (uint8_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event ev = {};
        ev.type = type;
        ev.key.keysym.sym = SDLK_SPACE;
        ev.key.keysym.unicode = ' ';
        ASSERT_EQ(SDL_PushEvent(&ev), 0);
    }
    ShowMessage(caller, 50, exercise, 0);
    RemoveSwitchTranslation();
    CloseExternalDevice();
    EXPECT_EQ(root.quitRequested, 0) << "the message did not close";
    SetAbove(&root, nullptr);
    TakeCommands();
}

INSTANTIATE_TEST_SUITE_P(Resolutions, MessageTest, ::testing::Values(640, 800, 1024));

class ContTest : public ControlScreenAt {
protected:
    SDL_Surface* panel = nullptr;
    TRect rect;
    void SetUp() override {
        ControlScreenAt::SetUp();
        if (IsSkipped()) return;
        panel = LoadImage(nullptr, static_cast<uint16_t>(kGroupCommandButtons + ResolutionIndex), 12);
        rect = TRect{screenWidth - panel->w + 1, screenHeight - panel->h, screenWidth + 1, screenHeight - 1};
    }
    void TearDown() override {
        if (panel) SDL_FreeSurface(panel);
        ControlScreenAt::TearDown();
    }
    std::vector<int> Send(TCont& c, TEvent e) {
        c.HandleEvent(&e);
        return TakeCommands();
    }
    std::vector<int> Press(TCont& c, uint32_t code) {
        std::vector<int> a = Send(c, Key(kKeyDown, code));
        std::vector<int> b = Send(c, Key(kKeyUp, code));
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_P(ContTest, TheButtonSitsInsideThePanelWithItsMargins) {
    TCont c(rect, kContinuePictures, ' ', kCmdCloseDialog, panel);
    ASSERT_NE(c.button->normalImage, nullptr);
    EXPECT_EQ(c.button->x1, rect.x1 + ScaleToScreen(10));
    EXPECT_EQ(c.button->y1, rect.y1 + ScaleToScreen(15));
    EXPECT_EQ(c.button->x2, rect.x2 - ScaleToScreen(10));
    EXPECT_EQ(c.button->y2, rect.y2 - ScaleToScreen(10));
    EXPECT_LE(c.button->normalImage->w, c.button->x2 - c.button->x1 + 1);
    EXPECT_LE(c.button->normalImage->h, c.button->y2 - c.button->y1 + 1);
    EXPECT_EQ(c.current, c.button);
}

TEST_P(ContTest, ContinueClosesOnceBySpaceEnterOrEscape) {
    TCont c(rect, kContinuePictures, ' ', kCmdCloseDialog, panel);
    for (SDLKey key : {SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE}) EXPECT_EQ(Press(c, key), std::vector<int>{kCmdCloseDialog}) << key;
    EXPECT_TRUE(Press(c, 'x').empty());
}

TEST_P(ContTest, HelpButtonPostsItsCommandByLetterOrFirstSwitch) {
    TCont help(rect, kHelpPictures, 'a', kCmdSwitchToButtons, panel);
    EXPECT_EQ(Press(help, 'A'), std::vector<int>{kCmdSwitchToButtons});
    EXPECT_TRUE(Press(help, SDLK_RETURN).empty() == false);   // Enter on the focused button
    EXPECT_TRUE(Send(help, Switches(kSwitchSelectPressed)).empty()) << "switches only with switch control";
    currentSettings.control.switchControl = 1;
    EXPECT_EQ(Send(help, Switches(kSwitchSelectPressed)), std::vector<int>{kCmdSwitchToButtons});
    help.visible = 0;
    EXPECT_TRUE(Press(help, 'a').empty());
    EXPECT_TRUE(Send(help, Switches(kSwitchSelectPressed)).empty());
}

TEST_P(ContTest, HiddenItDrawsNothing) {
    TCont help(rect, kHelpPictures, 'a', kCmdSwitchToButtons, panel);
    env.Clear(0);
    help.visible = 0;
    help.Redraw();
    EXPECT_EQ(Count(0, 0, 0, screenWidth - 1, screenHeight - 1), screenWidth * screenHeight);
    help.visible = 1;
    help.Redraw();
    EXPECT_LT(Count(0, rect.x1, rect.y1, screenWidth - 1, rect.y2), (screenWidth - rect.x1) * (rect.y2 - rect.y1) / 4);
}

TEST_P(ContTest, TheContinueDialogRunsModallyUntilSpace) {
    TContext root;
    auto* caller = new TContext();
    SetAbove(&root, caller);
    for (uint8_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event ev = {};
        ev.type = type;
        ev.key.keysym.sym = SDLK_SPACE;
        ev.key.keysym.unicode = ' ';
        ASSERT_EQ(SDL_PushEvent(&ev), 0);
    }
    RunModal(caller, new TContContext(rect, kContinuePictures, ' ', kCmdCloseDialog, panel));
    EXPECT_EQ(root.quitRequested, 0);
    EXPECT_FALSE(CommandsPending()) << "no command left over for the next loop";
    SetAbove(&root, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ContTest, ::testing::Values(640, 800, 1024));

}  // namespace
