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
#include "game/controls/scenelook.h"
#include "platform/font.h"

using namespace controltest;

namespace {

// Tests of the message dialog; most use the game's own texts, and UseTexts swaps in a small table
// where exact wording matters.
class MessageTest : public ControlScreenAt {
protected:
    // Each source line holds tab-separated columns, the second being the text's number and the
    // third the text. The compiled bytes are kept in a member because SetStringTable receives a
    // pointer into them. A failed ASSERT ends only this helper, not the test that called it.
    void UseTexts(const std::string& source) {
        std::string error;
        ASSERT_TRUE(CompileStrings(source, "t", table, error)) << error;
        SetStringTable(table.data(), table.size());
    }
    std::vector<unsigned char> table;
};

TEST_P(MessageTest, NumbersAreFilledInAndEmptyLinesLeftOut) {
    UseTexts("10\t2\tOK\n10\t500\tFrom %A by %B to %C.\n10\t501\t\n10\t502\tReach %T, not %X; 100%.\n");
    // The message takes the texts numbered from 500 on, and the empty 501 is dropped, which leaves
    // two lines. The arguments stand for %A, %B, %C and %T in that order; %X and the bare percent
    // sign are no placeholders and stay as they are.
    TInfoDialog d(500, 7, -3, 4, 12);
    ASSERT_EQ(d.lineCount, 2);
    EXPECT_EQ(d.lines[0], "From 7 by -3 to 4.");
    EXPECT_EQ(d.lines[1], "Reach 12, not %X; 100%.");
}

// Every message the game and the lesson show.
const int kAllMessages[] = {50,  60,  400, 70,  410, 80,  420, 90,  460, 100, 440, 110, 120, 130, 140, 150, 160,
                            170, 430, 180, 450, 190, 200, 210, 220, 230, 250, 260, 270, 280, 290, 300, 310, 320, 330};

// Rectangles are left, top, right, bottom with both ends included, so sharing one column or row
// counts as overlap: a right side of 9 meets a left side of 9 but not one of 10.
bool Overlap(const int a[4], const int b[4]) { return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3]; }

TEST_P(MessageTest, TheBubbleIsLargeTextWithRowsThatFitAndOneSteadyOkButton) {
    // -1 means not measured yet: the first message sets the width and the other two must have the
    // same.
    int okWidth = -1;
    for (int n : {50, 60, 400}) {
        SCOPED_TRACE(n);
        TInfoDialog d(n, 3, 4, 7, 7);
        ASSERT_GE(d.lineCount, 2);
        // A line too long for the bubble is broken into several rows, so there can be more rows
        // than lines but not fewer.
        ASSERT_GE(d.rows.size(), static_cast<size_t>(d.lineCount));
        EXPECT_GE(d.font->LineSkip(), ScaleToScreen(18)) << "readable from a child's seat";
        EXPECT_GE(d.x1, 0);
        EXPECT_GE(d.y1, 0);
        EXPECT_LE(d.x2, screenWidth - 1);
        EXPECT_LE(d.y2, screenHeight - 1);
        {
            TTextState keep(env.scr);
            // HighlightedWidth is given no font, so the dialog's own is selected on the screen
            // first; with another font the widths would prove nothing.
            env.scr->font = d.font;
            for (const std::string& row : d.rows) EXPECT_LT(HighlightedWidth(row.c_str()), d.box[2] - d.box[0]) << row;
        }
        auto* ok = d.okButton;
        if (okWidth < 0) okWidth = ok->x2 - ok->x1;
        EXPECT_EQ(ok->x2 - ok->x1, okWidth) << "the OK button keeps its size";
        EXPECT_GE(ok->x2 - ok->x1, ScaleToScreen(100));
        EXPECT_EQ(ok->hotKey, SDLK_RETURN);
        EXPECT_EQ(d.current, ok);
        EXPECT_EQ(d.closeButton, nullptr) << "no close cross";
        // rowTop and rowStep give the vertical middle of a row, so half a line is added to reach
        // its lower edge. With rowTop 100, a step of 24, three rows and a line skip of 24 the last
        // row is centred at 148 and ends at 160, which must lie above the button.
        int lastRow = d.rowTop + d.rowStep * static_cast<int>(d.rows.size() - 1);
        EXPECT_LT(lastRow + d.font->LineSkip() / 2, ok->y1) << "the last row stays clear of the button";
    }
}

// The animal standing at the left end, in the middle and at the right end
// of the line, and high in a jump: no message covers it or the line.
TEST_P(MessageTest, TheBubbleNeverCoversTheLineOrTheAnimal) {
    // The scene is laid out in unscaled units: the line at 240, the animal 70 by 62 with its feet
    // a little below the line's top. Standing, it covers 186 to 247; lifted by 60 it covers 126 to
    // 187, which leaves a message much less room above it.
    const int lineTop = ScaleToScreen(240);
    const int w = ScaleToScreen(70), h = ScaleToScreen(62);
    for (int left : {0, (screenWidth - w) / 2, screenWidth - w})
        for (int lift : {0, ScaleToScreen(60)}) {
            TMessagePlace place;
            place.lineTop = lineTop;
            place.animal[0] = left;
            place.animal[1] = lineTop + ScaleToScreen(8) - h - lift;
            place.animal[2] = left + w - 1;
            place.animal[3] = place.animal[1] + h - 1;
            // Every message is tried at all six animal positions, because its length decides how
            // large the bubble gets and where it can go.
            for (int n : kAllMessages) {
                SCOPED_TRACE(testing::Message() << "message " << n << " animal at " << left << " lifted " << lift);
                TInfoDialog d(n, 12, 3, 15, 15, place);
                // A message without any text in the table has no lines and nothing to place.
                if (d.lineCount == 0) continue;
                const int drawn[4] = {d.x1, d.y1, d.x2, d.y2};
                EXPECT_FALSE(Overlap(drawn, place.animal));
                // The whole bubble has to end above the line, wherever the animal is.
                EXPECT_LT(d.y2, lineTop);
                EXPECT_GE(d.x1, 0);
                EXPECT_GE(d.y1, 0);
                EXPECT_LE(d.x2, screenWidth - 1);
                // A negative tipY means the bubble has no tail. Otherwise the tip may lie at most
                // 40 scaled units to the side of the animal.
                if (d.tipY >= 0) {
                    EXPECT_GE(d.tipX, place.animal[0] - ScaleToScreen(40)) << "the tail points at the animal";
                    EXPECT_LE(d.tipX, place.animal[2] + ScaleToScreen(40));
                }
            }
        }
}

TEST_P(MessageTest, ManyLinesStayOnTheScreenAndClearOfTheButton) {
    std::string src = "10\t2\tOK\n";
    // Ten texts numbered 700 to 709 without a gap, so they make one message of ten lines.
    for (int i = 0; i < 10; ++i) src += "10\t" + std::to_string(700 + i) + "\tLine " + std::to_string(i) + "\n";
    UseTexts(src);
    // This dialog is only measured. The second one is opened through a menu context so that it is
    // really drawn and its pixels can be counted.
    TInfoDialog d(700, 0, 0, 0, 0);
    ASSERT_EQ(d.lineCount, 10);
    EXPECT_GE(d.y1, 0);
    EXPECT_LE(d.y2, screenHeight - 1);
    TMenuContext menu(0);
    OpenDialog(&menu, new TInfoDialog(700, 0, 0, 0, 0));
    auto* shown = static_cast<TInfoDialog*>(menu.topDialog);
    auto* ok = shown->okButton;
    // The short lines are not broken, so the tenth line is row 9, counted from 0.
    int lastRow = shown->rowTop + shown->rowStep * 9;
    EXPECT_LT(lastRow + d.font->LineSkip() / 2, ok->y1);
    uint32_t ink = Rgb(58, 40, 28);
    // Counted a few pixels in from the bubble's sides, so that an edge in the same colour cannot
    // pass for text.
    EXPECT_GT(Count(ink, shown->x1 + 5, lastRow - d.font->LineSkip() / 2, shown->x2 - 5, lastRow + d.font->LineSkip() / 2), 10)
        << "the tenth line is drawn";
    EXPECT_GT(Count(ink, ok->x1 + 6, ok->y1 + 6, ok->x2 - 6, ok->y2 - 6), 0) << "the caption";
}

TEST_P(MessageTest, HighlightedWordsAreRedAndTheRowsCentred) {
    TMenuContext menu(0);
    OpenDialog(&menu, new TInfoDialog(400, 0, 0, 0, 0));   // "the ~left~ and ~right~ arrows ..."
    auto* d = static_cast<TInfoDialog*>(menu.topDialog);
    uint32_t red = Rgb(255, 0, 0), ink = Rgb(58, 40, 28);
    int h = d->font->LineSkip() / 2, mid = (d->box[0] + d->box[2]) / 2;
    for (size_t i = 0; i < d->rows.size(); ++i) {
        SCOPED_TRACE(d->rows[i]);
        int y = d->rowTop + d->rowStep * static_cast<int>(i);
        // The tilde marks highlighted words, so a row must show red exactly when it contains one.
        // A row without marks that came out red fails as well.
        bool marked = d->rows[i].find('~') != std::string::npos;
        EXPECT_EQ(Count(red, d->x1, y - h, d->x2, y + h) > 5, marked);
        // Ink balanced around the bubble's centre.
        int left = Count(ink, d->x1 + 5, y - h, mid, y + h) + Count(red, d->x1, y - h, mid, y + h);
        // Starts one column after the middle, which the left half already counted. The halves may
        // differ by less than a third of their sum: 120 and 80 differ by 40, under 66, and pass,
        // while 150 and 50 differ by 100 and fail.
        int right = Count(ink, mid + 1, y - h, d->x2 - 5, y + h) + Count(red, mid + 1, y - h, d->x2, y + h);
        EXPECT_GT(left, 0);
        EXPECT_GT(right, 0);
        EXPECT_LT(std::abs(left - right), (left + right) / 3);
    }
}

TEST_P(MessageTest, EscapeOrWithSwitchControlTheFirstSwitchClosesIt) {
    {
        TInfoDialog d(50, 0, 0, 0, 0);
        TEvent e = Key(kKeyDown, SDLK_ESCAPE);
        d.HandleEvent(&e);
        EXPECT_EQ(TakeCommands(), std::vector<int>{kCmdCloseDialog});
    }
    // The same switch press is sent with switch control off and on; only with it on may the
    // message close.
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
    // Kept to show that the message leaves the caller's picture exactly as it found it.
    auto before = env.Grab(0, 0, screenWidth - 1, screenHeight - 1);
    SayExercise(0, 5, 3, 8);
    // The sound has to be running here, or the silence after the message would prove nothing.
    ASSERT_TRUE(SoundBusy());
    // ShowMessage returns only once the message is closed, so the Enter that closes it must
    // already wait in SDL's queue, as a press and a release.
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
    // Shows that the loop ended because the message closed and not because of a request to quit.
    EXPECT_EQ(root.quitRequested, 0);
    // No key is waiting for this call, so it must return by itself without starting a loop.
    ShowMessage(nullptr, 50, exercise, 0);   // no caller: nothing
    SetAbove(&root, nullptr);
}

// With the keyboard as the switch device, Space is the select switch: the
// message, a modal loop the game context does not see, gets it from the pump.
TEST_P(MessageTest, ASwitchUserClosesTheMessageWithTheSelectSwitch) {
    currentSettings.control.switchControl = 1;
    currentSettings.control.inputDevice = kDeviceKeyboard;
    currentSettings.control.switchCount = 1;
    // The device is opened and the translation installed before the message runs, since the Space
    // key only becomes a select switch on its way through the pump.
    ASSERT_TRUE(OpenExternalDevice(currentSettings.control));
    InstallSwitchTranslation();
    // Time passes with every reading; a loop that never ends is stopped.
    static int readings;
    // The counter is static so that the time function can reach it without a capture. It keeps its
    // value between the three resolutions, so each run sets it back to 0.
    readings = 0;
    // Each reading moves the clock on by 5, so a wait inside the loop gets its time without real
    // delay. At reading 20000, after 100000 milliseconds of that clock, a quit is posted; a
    // message that ignores the switch then fails the check on quitRequested and does not hang the
    // run.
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
    // Taken down in the reverse order of the set-up: first the translation, then the device it
    // reads.
    RemoveSwitchTranslation();
    CloseExternalDevice();
    EXPECT_EQ(root.quitRequested, 0) << "the message did not close";
    SetAbove(&root, nullptr);
    // Throws away commands still pending, so that they do not reach a later test.
    TakeCommands();
}

INSTANTIATE_TEST_SUITE_P(Resolutions, MessageTest, ::testing::Values(640, 800, 1024));

// Uses the same panel picture and rectangle as the command panel's tests, because the continue and
// help buttons take that panel's place.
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
    // Press and release are sent together and their commands joined, so a button that posted on
    // both would show up as two commands.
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
    // The margins are 10 at the sides and below and 15 at the top, all scaled. They are taken from
    // the rectangle, whose right side lies beyond the visible screen. The picture may be smaller
    // than the button but not larger.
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
    // Comparing with a list of exactly one command shows that each key closes once, although it
    // arrives as a press and a release.
    for (SDLKey key : {SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE}) EXPECT_EQ(Press(c, key), std::vector<int>{kCmdCloseDialog}) << key;
    EXPECT_TRUE(Press(c, 'x').empty());
}

TEST_P(ContTest, HelpButtonPostsItsCommandByLetterOrFirstSwitch) {
    TCont help(rect, kHelpPictures, 'a', kCmdSwitchToButtons, panel);
    // The button was given a small 'a', so this shows that the letter works in either case.
    EXPECT_EQ(Press(help, 'A'), std::vector<int>{kCmdSwitchToButtons});
    EXPECT_TRUE(Press(help, SDLK_RETURN).empty() == false);   // Enter on the focused button
    EXPECT_TRUE(Send(help, Switches(kSwitchSelectPressed)).empty()) << "switches only with switch control";
    // The button already exists when the setting changes and still obeys it, so switch control is
    // looked up when the event arrives.
    currentSettings.control.switchControl = 1;
    EXPECT_EQ(Send(help, Switches(kSwitchSelectPressed)), std::vector<int>{kCmdSwitchToButtons});
    // A hidden button must ignore its letter as well as the switch, or it would act without being
    // seen.
    help.visible = 0;
    EXPECT_TRUE(Press(help, 'a').empty());
    EXPECT_TRUE(Send(help, Switches(kSwitchSelectPressed)).empty());
}

TEST_P(ContTest, HiddenItDrawsNothing) {
    TCont help(rect, kHelpPictures, 'a', kCmdSwitchToButtons, panel);
    env.Clear(0);
    help.visible = 0;
    help.Redraw();
    // The screen was cleared to colour 0, so a count equal to all its pixels means that nothing
    // was drawn.
    EXPECT_EQ(Count(0, 0, 0, screenWidth - 1, screenHeight - 1), screenWidth * screenHeight);
    help.visible = 1;
    help.Redraw();
    // Once visible, less than a quarter of the panel's area may still have the cleared colour. The
    // width ends at the screen's edge because the rectangle reaches beyond it.
    EXPECT_LT(Count(0, rect.x1, rect.y1, screenWidth - 1, rect.y2), (screenWidth - rect.x1) * (rect.y2 - rect.y1) / 4);
}

TEST_P(ContTest, TheContinueDialogRunsModallyUntilSpace) {
    TContext root;
    auto* caller = new TContext();
    SetAbove(&root, caller);
    // The Space that ends the dialog is queued beforehand, since RunModal does not return until
    // the dialog closes.
    for (uint8_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event ev = {};
        ev.type = type;
        ev.key.keysym.sym = SDLK_SPACE;
        ev.key.keysym.unicode = ' ';
        ASSERT_EQ(SDL_PushEvent(&ev), 0);
    }
    RunModal(caller, new TContContext(rect, kContinuePictures, ' ', kCmdCloseDialog, panel));
    EXPECT_EQ(root.quitRequested, 0);
    // A close command left in the queue would shut the next modal dialog as soon as it opened.
    EXPECT_FALSE(CommandsPending()) << "no command left over for the next loop";
    SetAbove(&root, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ContTest, ::testing::Values(640, 800, 1024));

}  // namespace
