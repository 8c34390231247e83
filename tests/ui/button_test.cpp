// Buttons, static texts, labels, pictures and menu lines.
#include <gtest/gtest.h>

#include <vector>

#include "ui/uicommands.h"
#include "support.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/image.h"
#include "ui/menuline.h"
#include "ui/statictext.h"

using namespace uitest;

namespace {

// A dialog with two buttons side by side, where the mouse positions of the tests get their
// meaning: at y 70, x 50 lies on `ok` (20 to 120, command 30), x 200 on `other` (150 to 250,
// command 31) and x 130 in the gap between them. `ok` has the focus at the start.
class ButtonTest : public ::testing::Test {
protected:
    Env env;
    TDialog* d = nullptr;
    TButton* ok = nullptr;
    TButton* other = nullptr;
    void SetUp() override {
        env.Make(640, 480, FontKind::None);
        d = new TDialog(0, 0, 400, 300, 0);
        ok = new TTextButton(20, 50, 120, 90, "~Ok", -1, 30, 0);
        other = new TTextButton(150, 50, 250, 90, "Other", 0, 31, 0);
        d->Insert(ok);
        d->Insert(other);
        d->SelectControl(ok);
    }
    void TearDown() override {
        // The buttons were handed to the dialog with Insert, so only the dialog is deleted here.
        // Emptying the command queue afterwards keeps leftovers out of the next test.
        delete d;
        TakeCommands();
    }
    void Send(TEvent e) { d->HandleEvent(&e); }
};

TEST_F(ButtonTest, MouseActsOnReleaseOnly) {
    Send(Mouse(50, 70, kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_TRUE(ok->state & Pressed);
    // TakeCommands also empties the queue, so the check after the release sees just what was
    // posted since this one.
    EXPECT_TRUE(TakeCommands().empty());
    Send(Mouse(50, 70, kMouseLeftHeld));
    Send(Mouse(50, 70, kMouseLeftReleased));
    EXPECT_FALSE(ok->state & Pressed);
    EXPECT_EQ(TakeCommands(), std::vector<int>{30});
}

TEST_F(ButtonTest, ClickOnAnUnfocusedButtonFocusesAndActs) {
    Send(Mouse(200, 70, kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_EQ(d->current, other);
    Send(Mouse(200, 70, kMouseLeftReleased));
    EXPECT_EQ(TakeCommands(), std::vector<int>{31});
}

TEST_F(ButtonTest, DraggingOffCancels) {
    Send(Mouse(50, 70, kMouseLeftPressed | kMouseLeftHeld));
    Send(Mouse(130, 70, kMouseLeftHeld));
    EXPECT_FALSE(ok->state & Pressed);
    Send(Mouse(130, 70, kMouseLeftReleased));
    // The release in the gap has already ended the press, so this one has nothing to complete.
    Send(Mouse(50, 70, kMouseLeftReleased));   // back over it: not pressed any more
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(ButtonTest, AutoRepeatMouseTicksActivateAgain) {
    ok->options |= AutoRepeat;
    Send(Mouse(50, 70, kMouseLeftPressed | kMouseLeftHeld));
    // Each tick with the repeat flag posts the command once, while the plain held event after it
    // posts nothing. Two ticks and the final release make the three 30s.
    Send(Mouse(50, 70, kMouseLeftHeld | kMouseLeftRepeat));
    Send(Mouse(50, 70, kMouseLeftHeld));
    Send(Mouse(50, 70, kMouseLeftHeld | kMouseLeftRepeat));
    Send(Mouse(50, 70, kMouseLeftReleased));
    EXPECT_EQ(TakeCommands(), (std::vector<int>{30, 30, 30}));
    // Without AutoRepeat ticks do nothing.
    other->options &= ~AutoRepeat;
    Send(Mouse(200, 70, kMouseLeftPressed | kMouseLeftHeld));
    Send(Mouse(200, 70, kMouseLeftHeld | kMouseLeftRepeat));
    Send(Mouse(200, 70, kMouseLeftReleased));
    EXPECT_EQ(TakeCommands(), std::vector<int>{31});
}

TEST_F(ButtonTest, AutoRepeatHotKeyStaysPressedUntilRelease) {
    ok->options |= AutoRepeat;
    d->SelectControl(other);
    Send(Key(kKeyDown, 'o'));
    // Key repeats differ from mouse ticks: even with AutoRepeat they post nothing, and the one
    // command comes when the key goes up.
    for (int i = 0; i < 3; ++i) Send(Key(kKeyHeld | kKeyRepeat, 'o'));
    EXPECT_TRUE(ok->state & Pressed);
    EXPECT_TRUE(TakeCommands().empty());
    Send(Key(kKeyUp, 'o'));
    EXPECT_EQ(TakeCommands(), std::vector<int>{30});
}

TEST_F(ButtonTest, HotKeyWithAndWithoutShiftFromAnywhere) {
    struct Case {
        uint32_t code;
        uint32_t mods;
    } cases[] = {{'o', 0}, {'O', 0x1}, {'O', 0x2}};
    for (const Case& c : cases) {
        // The focus goes back to `other` in each round, so that finding `ok` current afterwards is
        // the work of this key press and not of the round before.
        d->SelectControl(other);
        Send(Key(kKeyDown, c.code, c.mods));
        EXPECT_EQ(d->current, ok) << char(c.code);
        Send(Key(kKeyUp, c.code, c.mods));
        EXPECT_EQ(TakeCommands(), std::vector<int>{30}) << char(c.code) << " mods " << c.mods;
    }
}

TEST_F(ButtonTest, EnterActsOnlyOnTheFocusedButton) {
    Send(Key(kKeyDown, 13));
    EXPECT_TRUE(ok->state & Pressed);
    EXPECT_FALSE(other->state & Pressed);
    Send(Key(kKeyUp, 13));
    EXPECT_EQ(TakeCommands(), std::vector<int>{30});
}

TEST_F(ButtonTest, DisabledOrInactiveButtonIgnoresEverything) {
    for (uint32_t drop : {Enabled, Active}) {
        ok->state &= ~drop;
        Send(Key(kKeyDown, 'o'));
        Send(Key(kKeyUp, 'o'));
        Send(Mouse(50, 70, kMouseLeftPressed | kMouseLeftHeld));
        Send(Mouse(50, 70, kMouseLeftReleased));
        EXPECT_TRUE(TakeCommands().empty()) << drop;
        // The bit is put back so that the next round tests the other one missing alone.
        ok->state |= drop;
    }
}

TEST_F(ButtonTest, CommandZeroPostsNothing) {
    TButton* silent = new TButton(300, 50, 350, 90, 'x', 0, 0);
    d->Insert(silent);
    Send(Key(kKeyDown, 'x'));
    Send(Key(kKeyUp, 'x'));
    EXPECT_TRUE(TakeCommands().empty());
}

// A picture of w x h in one colour with a differently coloured top-left
// pixel (the colour key of pictures that are not Opaque).
SDL_Surface* Picture(int w, int h, uint32_t colour) {
    // The pixel layout is 5 bits red, 6 green and 5 blue. SDL_FillRect writes `colour` as a raw
    // pixel value, so it must already be mapped to this layout. The caller frees the surface.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(s, nullptr, colour);
    SDL_Rect r = {0, 0, 1, 1};
    SDL_FillRect(s, &r, 0x1234);
    return s;
}

TEST_F(ButtonTest, GreyingCheckerboardOverDisabledPictures) {
    uint32_t red = env.scr->MapRGB(255, 0, 0);
    SDL_Surface* pic = Picture(40, 30, red);
    struct Case {
        uint32_t options;
        uint32_t clear;
        bool greyed;
    } cases[] = {{0, 0, false}, {0, Enabled, true}, {0, Active, true}, {NoGreying, Enabled, false},
                 {NoFrame, Enabled, false}};
    for (const Case& c : cases) {
        env.Clear();
        // The picture outlives each button and serves the next round; the test frees it once at
        // the end. The box is 60 x 50, so the 40 x 30 picture sits well around the sampled pixels.
        TImageButton b(100, 100, 159, 149, pic, 0, 0, c.options);
        b.state &= ~c.clear;
        b.Draw();
        // Near the centre of the picture; x + y odd is black when greyed.
        EXPECT_EQ(env.Px(130, 124), red) << c.options << "/" << c.clear;
        EXPECT_EQ(env.Px(131, 124), c.greyed ? 0u : red) << c.options << "/" << c.clear;
        EXPECT_EQ(env.Px(130, 125), c.greyed ? 0u : red) << c.options << "/" << c.clear;
    }
    // Pressed shifts picture and pattern one pixel right and down.
    env.Clear();
    TImageButton b(100, 100, 159, 149, pic, 0, 0, 0);
    b.state = (b.state & ~Enabled) | Pressed;
    b.Draw();
    // A shift by one both ways leaves the parity of x + y unchanged: 131 + 125 = 256 is still red
    // and 132 + 125 = 257 still black. The move itself shows at the edge of the pattern, checked
    // below.
    EXPECT_EQ(env.Px(131, 125), red);
    EXPECT_EQ(env.Px(132, 125), 0u);
    // The pattern stays strictly inside the bevel: (x1 + bevel + 1) is the
    // first greyed column (shifted by one while pressed).
    int bevel = b.bevel;
    // The sums are 227 + bevel here and 225 + bevel in the next check, so both are odd only for an
    // even bevel. With an odd one the sampled rows would have to change.
    EXPECT_EQ(env.Px(101 + bevel + 1, 125), 0u);   // x + y odd
    EXPECT_NE(env.Px(101 + bevel, 124), 0u);       // x + y odd, outside
    SDL_FreeSurface(pic);
}

TEST_F(ButtonTest, Image4ButtonPicturesByState) {
    uint32_t red = env.scr->MapRGB(255, 0, 0), green = env.scr->MapRGB(0, 255, 0);
    uint32_t blue = env.scr->MapRGB(0, 0, 255), grey = env.scr->MapRGB(100, 100, 100);
    SDL_Surface* n = Picture(40, 30, red);
    SDL_Surface* p = Picture(40, 30, green);
    SDL_Surface* f = Picture(40, 30, blue);
    SDL_Surface* g = Picture(40, 30, grey);
    struct Case {
        uint32_t set, clear;
        uint32_t centre;
    } cases[] = {{0, 0, red}, {Pressed, 0, green}, {Focused, 0, blue}, {0, Enabled, grey}};
    for (const Case& c : cases) {
        env.Clear();
        TImage4Button b(100, 100, 159, 149, n, p, f, g, 0, 0, 0);
        // A row changes just the bits it names and leaves the rest as the constructor set them, so
        // the first row shows the picture of an ordinary enabled button.
        b.state = (b.state | c.set) & ~c.clear;
        b.Draw();
        EXPECT_EQ(env.Px(130, 125), c.centre) << c.set << "/" << c.clear;
    }
    for (SDL_Surface* s : {n, p, f, g}) SDL_FreeSurface(s);
}

TEST_F(ButtonTest, CloseButtonIsARoundButtonWithACross) {
    env.Clear();
    TCloseButton* c = d->closeButton;
    c->Redraw();
    int cx = (c->x1 + c->x2) / 2, cy = (c->y1 + c->y2) / 2;
    uint32_t black = RolePixel(kRoleBlack);
    EXPECT_EQ(env.Px(cx, cy), black);   // the cross meets in the middle
    EXPECT_EQ(env.Px(cx, cy - 6), env.scr->MapRGB(191, 191, 191));
    // The screen was cleared to 0 and only the button drawn since, so a 0 here means the button
    // left its corner unpainted.
    EXPECT_EQ(env.Px(c->x1, c->y1), 0u);   // corner outside the disc
}

class TextTest : public ::testing::Test {
protected:
    Env env;
    // These tests need a font, unlike the button tests, because the expected boxes are worked out
    // from the caption width and the line height.
    void SetUp() override { env.Make(640, 480, FontKind::Menu); }
};

TEST_F(TextTest, StaticTextBoundsShrinkToTheText) {
    int W = CaptionWidth("Hello");
    int H = env.scr->LineSkip();
    struct Case {
        uint32_t options;
        TRect expect;
    } cases[] = {
        {CenterText, {200 - W / 2, 100, 200 + W / 2, 100 + H}},
        {AlignRight, {299 - W, 100, 300, 100 + H}},
        {0, {100, 100, 101 + W, 100 + H}},
        {CenterVertically, {100, 150 - H / 2, 101 + W, 150 + H / 2}},
        {AlignBottom, {100, 200 - H, 101 + W, 200}},
    };
    // The given box runs from 100 to 300 across and 100 to 200 down, so its centre is (200, 150).
    // With W = 40 the text box is 180 to 220 when centred, 259 to 300 when aligned right and 100
    // to 141 otherwise.
    for (const Case& c : cases) {
        TStaticText t(100, 100, 300, 200, "Hello", c.options);
        t.Redraw();
        EXPECT_EQ(std::vector<int>({t.x1, t.y1, t.x2, t.y2}),
                  std::vector<int>({c.expect.x1, c.expect.y1, c.expect.x2, c.expect.y2}))
            << "options " << c.options;
    }
    env.Clear();
    TStaticText hidden(100, 100, 300, 200, "Hello", HiddenText);
    hidden.Redraw();
    // Both corners belong to the grabbed area, hence 201 x 101 pixels for a box 200 wide and 100
    // high.
    EXPECT_EQ(env.Grab(100, 100, 300, 200), std::vector<uint32_t>(201 * 101, 0u));
}

TEST_F(TextTest, LabelFocusesItsControlByHotKeyOrClick) {
    TDialog d(0, 0, 400, 300, 0);
    TButton* target = new TTextButton(200, 50, 300, 90, "Target", 0, 5, 0);
    TButton* elsewhere = new TTextButton(200, 150, 300, 190, "Else", 0, 6, 0);
    TLabel* label = new TLabel(20, 50, 150, 90, "~Name", -1, target, 0);
    d.Insert(label);
    d.Insert(target);
    d.Insert(elsewhere);
    // The label can't take the focus itself. Its hot key, or a click inside it, passes the focus
    // on to `target` without activating that button, so no command may be left at the end.
    EXPECT_FALSE(label->state & Selectable);
    d.SelectControl(elsewhere);
    TEvent e = Key(kKeyDown, 'N', 0x1);
    d.HandleEvent(&e);
    EXPECT_EQ(d.current, target);
    d.SelectControl(elsewhere);
    e = Mouse(30, 60, kMouseLeftPressed | kMouseLeftHeld);
    d.HandleEvent(&e);
    EXPECT_EQ(d.current, target);
    EXPECT_TRUE(TakeCommands().empty());
}

// Three menu lines, 30 pixels apart, starting at y 40, 70 and 100, with the commands 34, 35 and
// 36. The mouse positions and expected commands in the tests follow from these.
class MenuTest : public ::testing::Test {
protected:
    Env env;
    TDialog* d = nullptr;
    std::vector<TView*> lines;
    void SetUp() override {
        env.Make(640, 480, FontKind::None);
        d = new TDialog(0, 0, 300, 300, 0);
        const char* texts[] = {"~New", "~Load", "~Save"};
        for (int i = 0; i < 3; ++i) {
            TView* l = new TMenuLine(10, 40 + i * 30, 290, 68 + i * 30, texts[i], -1, 34 + i, 0);
            d->Insert(l);
            lines.push_back(l);
        }
        d->SelectControl(lines[0]);
    }
    void TearDown() override {
        delete d;
        TakeCommands();
    }
    // One loop pass: the key, then every command it posted.
    void Press(uint32_t code) {
        // This uses up the posted commands, so a test that checks them has to send its events
        // itself. The list is taken once, before the loop: commands posted while it is worked
        // through stay queued.
        TEvent e = Key(kKeyDown, code);
        d->HandleEvent(&e);
        for (int c : TakeCommands()) {
            TEvent ce = Command(c);
            d->HandleEvent(&ce);
        }
    }
};

TEST_F(MenuTest, ArrowsMoveBetweenLinesAndStopAtTheEnds) {
    // 273 is the up arrow and 274 the down arrow in SDL 1.2. Up on the first line and down on the
    // last leave the focus where it is; it doesn't wrap round.
    Press(273);
    EXPECT_EQ(d->current, lines[0]);
    Press(274);
    EXPECT_EQ(d->current, lines[1]);
    Press(274);
    Press(274);
    EXPECT_EQ(d->current, lines[2]);
    Press(273);
    EXPECT_EQ(d->current, lines[1]);
}

TEST_F(MenuTest, DownStopsWhenTheNextFocusableIsNotAMenuLine) {
    d->Insert(new TTextButton(10, 200, 100, 240, "Btn", 0, 9, 0));
    d->SelectControl(lines[2]);
    Press(274);
    EXPECT_EQ(d->current, lines[2]);
}

TEST_F(MenuTest, HotKeyEnterAndClickActivate) {
    // A menu line acts as soon as the key goes down, for its hot key and for Enter, where a button
    // waits for the key to come up.
    TEvent e = Key(kKeyDown, 's');
    d->HandleEvent(&e);
    EXPECT_EQ(d->current, lines[2]);
    EXPECT_EQ(TakeCommands(), std::vector<int>{36});
    e = Key(kKeyDown, 13);
    d->HandleEvent(&e);
    EXPECT_EQ(TakeCommands(), std::vector<int>{36});
    // Dragging over the menu moves the highlight; release activates.
    e = Mouse(50, 50, kMouseLeftPressed | kMouseLeftHeld);
    d->HandleEvent(&e);
    e = Mouse(50, 80, kMouseLeftHeld);
    d->HandleEvent(&e);
    EXPECT_EQ(d->current, lines[1]);
    e = Mouse(50, 80, kMouseLeftReleased);
    d->HandleEvent(&e);
    EXPECT_EQ(TakeCommands(), std::vector<int>{35});
}

TEST_F(MenuTest, BarColoursByState) {
    uint32_t black = RolePixel(kRoleBlack), face = RolePixel(kRoleFace), off = RolePixel(kRoleFaceOff);
    d->Redraw();
    EXPECT_EQ(env.Px(200, 45), black);   // focused
    EXPECT_EQ(env.Px(200, 75), face);
    // No Redraw follows, so SetState has to repaint the lines itself. The focused line stays black
    // in an inactive dialog; just the others change colour.
    d->SetState(Active, false);
    EXPECT_EQ(env.Px(200, 75), off);
    EXPECT_EQ(env.Px(200, 45), black);
}

}  // namespace

// In a dialog worked by switches the focus mark must be plain from across
// the room: several pixels broad where a mouse dialog has one, and gone
// without a trace from a button once the focus moves on.
TEST(SwitchFocus, BroadInSwitchDialogsAndWipedWhenTheFocusMoves) {
    for (int w : {640, 1024}) {
        Env env;
        env.Make(w, w * 3 / 4);
        // Index 0 holds the plain dialog's count and index 1 the switch dialog's, for the
        // comparison after both rounds.
        int counts[2] = {};
        for (int switches = 0; switches < 2; ++switches) {
            SCOPED_TRACE(std::to_string(w) + (switches ? " switch dialog" : " plain dialog"));
            env.Clear();
            TDialog d(0, 0, 400, 300, switches ? SwitchDialog : 0);
            auto* yes = new TTextButton(20, 50, 160, 100, "Yes", -1, 30, CenterText | CenterVertically);
            auto* no = new TTextButton(200, 50, 340, 100, "No", -1, 31, CenterText | CenterVertically);
            d.Insert(yes);
            d.Insert(no);
            d.SelectControl(yes);
            d.Redraw();
            uint32_t focus = RolePixel(kRoleFocus);
            auto count = [&](TView* v) {
                int n = 0;
                for (uint32_t p : env.Grab(v->x1, v->y1, v->x2, v->y2)) n += p == focus;
                return n;
            };
            counts[switches] = count(yes);
            // The frame's inner edge: three pixels in a row across it.
            int x = (yes->x1 + yes->x2) / 2, y = yes->y1;
            while (y < yes->y2 && env.Px(x, y) != focus) ++y;
            // The scan goes down the middle column, x = (20 + 160) / 2 = 90, to the first pixel in
            // the focus colour and counts how many follow without a gap. If there is none, y ends
            // at y2 and the run is 0, which fails the check for a switch dialog.
            int run = 0;
            while (y + run < yes->y2 && env.Px(x, y + run) == focus) ++run;
            if (switches) {
                EXPECT_GE(run, 3);
            }
            // The dialog isn't redrawn after this, so SelectControl alone must wipe the mark from
            // the left button and paint it on the right one.
            d.SelectControl(no);
            EXPECT_EQ(count(yes), 0) << "a trace of the focus stayed on the left button";
            EXPECT_GT(count(no), 0);
            TakeCommands();
        }
        EXPECT_GE(counts[1], 3 * counts[0]);
    }
}
