// The message, question and name dialogs at the three resolutions, with the
// project's own texts: their sizes, where the focus is, and every way of
// closing them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/menucontext.h"
#include "ui/uicommands.h"
#include "projectstrings.h"
#include "support.h"
#include "ui/button.h"
#include "ui/inputline.h"
#include "ui/statictext.h"
#include "ui/stddialogs.h"

using namespace uitest;

namespace {

// Opens the message, question and name dialogs on an offscreen screen and checks their bounds,
// their focus and what they hand back, once for each screen width given at the end. SetUp builds
// the screen first, then the menu context that holds the open dialog, then the measures m and L
// from which the tests work out expected coordinates. Input goes through Send, which also plays
// back the commands it causes, so one key press can carry a dialog through to its closing. The
// command queue lies outside the fixture, so TearDown empties it.
class StdDialogs : public ::testing::TestWithParam<int> {
protected:
    Env env;
    ProjectStrings strings;
    TMenuContext* menu = nullptr;
    int m = 0, L = 0, cx = 0, cy = 0;
    uint32_t background = 0;

    void SetUp() override {
        int w = GetParam();
        env.Make(w, w * 3 / 4);
        background = env.scr->MapRGB(40, 60, 90);
        env.Clear(background);
        menu = new TMenuContext(0);
        // Integer division: 10, 12 and 16 for the widths 640, 800 and 1024.
        m = w / 64;
        L = env.font->LineSkip();
        cx = ScaleToScreen(320);
        cy = ScaleToScreen(240);
    }
    void TearDown() override {
        delete menu;
        TakeCommands();
    }
    // The event, then every command it leads to, each in an event of its
    // own as the loop would deliver them.
    void Send(TEvent e) {
        menu->HandleEvent(&e);
        // TakeCommands returns a copy and empties the queue, so a command posted while this batch
        // is handled lands in the next batch. The loop ends once a whole batch posts nothing new.
        for (std::vector<int> c = TakeCommands(); !c.empty(); c = TakeCommands())
            for (int code : c) {
                TEvent ce = Command(code);
                menu->HandleEvent(&ce);
            }
    }
    void Press(uint32_t code) {
        Send(Key(kKeyDown, code));
        Send(Key(kKeyUp, code));
    }
    void Type(const char* s) {
        // Without the cast a character above 127 could be sign-extended: 0xE9 would arrive as
        // 0xFFFFFFE9 instead of 233.
        for (; *s; ++s) Press(static_cast<unsigned char>(*s));
    }
    void Click(const TView* v) {
        // The point is worked out before either event is sent, so v is not read again once the
        // click may have closed its dialog.
        int x = (v->x1 + v->x2) / 2, y = (v->y1 + v->y2) / 2;
        Send(Mouse(x, y, kMouseLeftPressed | kMouseLeftHeld));
        Send(Mouse(x, y, kMouseLeftReleased));
    }
    bool Open() const { return menu->topDialog != nullptr; }
    uint32_t Yellow() { return env.scr->MapRGB(255, 255, 0); }
    // The focus frame of a text button runs 5 px inside its bounds.
    bool FrameShown(const TView* v) {
        int y = (v->y1 + v->y2) / 2;
        return env.Px(v->x1 + 5, y) == Yellow() && env.Px(v->x2 - 5, y) == Yellow();
    }
    // Every static text and text-button caption of the dialog fits its box
    // (buttons keep 5 px for the focus frame on each side).
    void ExpectTextsFit(TDialog* d) {
        TTextState keep(env.scr);
        // The measuring calls below take no font, so the dialog's own font must be the screen's
        // current one while they run.
        env.scr->font = d->font;
        for (TView* v = d->FirstChild(); v; v = TGroup::Next(v)) {
            if (v->kind == kKindStaticText) {
                auto* t = static_cast<TStaticText*>(v);
                EXPECT_GE(t->x1, d->x1 + m) << t->text;
                EXPECT_LE(t->x2, d->x2 - m) << t->text;
            } else if (v->kind == kKindTextButton) {
                auto* b = static_cast<TTextButton*>(v);
                // Twelve is the two 5 px margins plus 2 spare. A caption 100 px wide needs x2 - x1
                // of at least 112.
                EXPECT_LE(CaptionWidth(b->text.c_str()) + 12, b->x2 - b->x1) << b->text;
                EXPECT_LE(env.scr->LineSkip(), b->y2 - b->y1) << b->text;
            }
            EXPECT_GE(v->x1, d->x1);
            EXPECT_LE(v->x2, d->x2);
            EXPECT_GE(v->y1, d->y1);
            EXPECT_LE(v->y2, d->y2);
        }
    }
};

TEST_P(StdDialogs, MessageOfShortTextsHasTheMinimumWidthAndACentredOkButton) {
    auto* d = new TMessageDialog(cx, cy, "Hi", "Ok.", 0);
    OpenDialog(menu, d);
    // The least width is 24 * m, half on each side of the centre: 240 px when m is 10.
    EXPECT_EQ(d->x1, cx - 12 * m);
    EXPECT_EQ(d->x2, cx + 12 * m);
    // Both terms are even, so halving and doubling loses nothing: with m = 10 and L = 18 the
    // height is 156.
    EXPECT_EQ(d->y2 - d->y1, 2 * ((12 * m + 2 * L) / 2));
    TTextButton* ok = d->okButton;
    EXPECT_EQ(ok->x1, cx - 8 * m);
    EXPECT_EQ(ok->x2, cx + 8 * m);
    EXPECT_EQ(ok->y1, d->y2 - 4 * m - L);
    EXPECT_EQ(ok->y2, d->y2 - 2 * m);
    EXPECT_EQ(d->current, ok);
    EXPECT_TRUE(FrameShown(ok));
    // The close box comes first among the children, yet the focus went to the OK button above.
    EXPECT_EQ(d->closeButton, d->FirstChild());
    ExpectTextsFit(d);
}

TEST_P(StdDialogs, MessageGrowsAroundItsLongestText) {
    const char* text = "A message long enough to be wider than the least width";
    auto* d = new TMessageDialog(cx, cy, GetText(0, 11), text, 0);
    OpenDialog(menu, d);
    int tw = CaptionWidth(text);
    // If the text were no wider than 16 * m, the minimum width would apply and the checks below
    // would test the wrong rule.
    ASSERT_GT(tw + 8 * m, 24 * m);
    // The half is rounded down before it is used on both sides: tw = 301 and m = 10 give 381 / 2 =
    // 190, a span of 380.
    EXPECT_EQ(d->x1, cx - (tw + 8 * m) / 2);
    EXPECT_EQ(d->x2, cx + (tw + 8 * m) / 2);
    ExpectTextsFit(d);
}

TEST_P(StdDialogs, MessageClosesByEnterEscapeOrClick) {
    for (const char* way : {"enter", "escape", "click", "close box"}) {
        SCOPED_TRACE(way);
        env.Clear(background);
        // Taken before the dialog opens. SaveUnder has to bring back every one of these pixels,
        // whichever way it closes.
        auto before = env.Grab(0, 0, env.scr->width - 1, env.scr->height - 1);
        auto* d = new TMessageDialog(cx, cy, GetText(0, 11), GetText(0, 10), SaveUnder);
        OpenDialog(menu, d);
        std::string w = way;
        if (w == "enter") Press(13);
        else if (w == "escape") Press(27);
        else if (w == "click") Click(d->okButton);
        else Click(d->closeButton);
        EXPECT_FALSE(Open());
        EXPECT_TRUE(env.Grab(0, 0, env.scr->width - 1, env.scr->height - 1) == before);
    }
}

TEST_P(StdDialogs, QueryLayoutAndFocus) {
    uint8_t answer = 0;
    auto* d = new TQueryDialog(cx, cy, GetText(0, 5), &answer, SaveUnder);
    OpenDialog(menu, d);
    int w = CaptionWidth(GetText(0, 5)) + 7 * m;
    EXPECT_EQ(d->x1, cx - w / 2);
    EXPECT_EQ(d->x2, cx + w / 2);
    EXPECT_EQ(d->y2 - d->y1, 2 * ((8 * m + 2 * L) / 2));
    // Each button takes about five sixteenths of the width. With w = 320, Yes runs from 40 to 140
    // and No from 180 to 280, counted from the left edge.
    EXPECT_EQ(d->yesButton->x1, d->x1 + w / 8);
    EXPECT_EQ(d->yesButton->x2, d->x1 + 7 * w / 16);
    EXPECT_EQ(d->noButton->x1, d->x2 - 7 * w / 16);
    EXPECT_EQ(d->noButton->x2, d->x2 - w / 8);
    EXPECT_EQ(d->current, d->yesButton);
    EXPECT_TRUE(FrameShown(d->yesButton));
    EXPECT_FALSE(FrameShown(d->noButton));
    ExpectTextsFit(d);
    // The dialog was given the address of answer, so it is closed while that variable still
    // exists.
    CloseTopDialog(menu);
    EXPECT_EQ(answer, 0);
}

TEST_P(StdDialogs, QueryAnswersOnlyByItsButtons) {
    struct Case {
        const char* what;
        std::vector<uint32_t> keys;
        // In the rows that give an answer the two values differ, so a dialog that wrote nothing
        // would fail. The 77 row shows that escape leaves the byte alone rather than turning it
        // into 0 or 1.
        uint8_t before, after;
    } cases[] = {
        {"y", {'y'}, 0, 1},
        {"Y with shift", {'Y'}, 0, 1},
        {"n", {'n'}, 1, 0},
        {"enter on the focused yes", {13}, 0, 1},
        {"tab, enter on no", {9, 13}, 1, 0},
        {"escape keeps 0", {27}, 0, 0},
        {"escape keeps 1", {27}, 1, 1},
        {"escape keeps whatever the caller set", {27}, 77, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t answer = c.before;
        OpenDialog(menu, new TQueryDialog(cx, cy, GetText(0, 5), &answer, 0));
        for (uint32_t k : c.keys) Press(k);
        EXPECT_EQ(answer, c.after);
        EXPECT_FALSE(Open());
    }
}

TEST_P(StdDialogs, QueryWithALongButtonCaptionWidensToFitIt) {
    // The question is short; the captions decide the width.
    uint8_t answer = 0;
    std::vector<unsigned char> table;
    std::string error;
    ASSERT_TRUE(CompileStrings("0\t3\t~Yes, leave the game now\n0\t4\t~No\n", "t", table, error)) << error;
    // The new captions go in before the dialog is built, because its width is to be settled from
    // them.
    SetStringTable(table.data(), table.size());
    auto* d = new TQueryDialog(cx, cy, "Go?", &answer, 0);
    OpenDialog(menu, d);
    // With the width taken from "Go?" alone, five sixteenths of it would be too narrow for the Yes
    // caption. The 12 px check on button captions is what shows the widening.
    ExpectTextsFit(d);
    CloseTopDialog(menu);
}

TEST_P(StdDialogs, NameIsKeptOnlyWhenConfirmed) {
    struct Case {
        const char* what;
        const char* typed;
        const char* finish;   // "enter", "ok", "escape", "close box"
        const char* kept;
    } cases[] = {
        {"enter", "Otto", "enter", "Otto"},   // 'o' is also the OK button's letter
        {"ok button", "Anna_2", "ok", "Anna_2"},
        {"escape", "Otto", "escape", ""},
        {"close box", "Otto", "close box", ""},
        {"too long", "Massimiliano", "enter", "Massimi"},
        {"refused characters", "A-b c!", "enter", "Abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char name[16];
        strcpy(name, "");
        // The limit of 7 counts characters without the terminator, so "Massimiliano" is cut to
        // "Massimi" and takes 8 bytes of the buffer.
        auto* d = new TGetNameDialog(cx, cy, GetText(4, 22), name, 7, 0);
        OpenDialog(menu, d);
        EXPECT_EQ(d->current, d->input);
        Type(c.typed);
        // Typing alone must not close the dialog: the letters of "Otto" belong to the input line
        // while it has the focus, even the OK button's hot key.
        ASSERT_TRUE(Open());
        std::string f = c.finish;
        if (f == "enter") Press(13);
        else if (f == "ok") Click(d->okButton);
        else if (f == "escape") Press(27);
        else Click(d->closeButton);
        EXPECT_FALSE(Open());
        EXPECT_STREQ(name, c.kept);
    }
}

TEST_P(StdDialogs, NameLayout) {
    char name[32] = "Anna";
    const char* prompt = GetText(4, 22);
    auto* d = new TGetNameDialog(cx, cy, prompt, name, 30, 0);
    OpenDialog(menu, d);
    int w = std::max(CaptionWidth(prompt) + 7 * m, 24 * m);
    EXPECT_EQ(d->x1, cx - w / 2);
    // Here the sum can be odd and the rounding shows: L = 17 and m = 10 give 151, so the height is
    // 150.
    EXPECT_EQ(d->y2 - d->y1, 2 * ((3 * L + 10 * m) / 2));
    int t = CaptionWidth(GetText(0, 6));
    // The button is its caption plus m on either side, centred. With w = 240, t = 30 and m = 10 it
    // runs from 95 to 145.
    EXPECT_EQ(d->okButton->x1, d->x1 + (w - t) / 2 - m);
    EXPECT_EQ(d->okButton->x2, d->x1 + m + (w + t) / 2);
    EXPECT_EQ(d->input->x1, d->x1 + 2 * m);
    EXPECT_EQ(d->input->x2, d->x2 - 2 * m);
    // The input line's focus frame lies on its bounds, not 5 px inside them as on a text button.
    EXPECT_EQ(env.Px(d->input->x1, (d->input->y1 + d->input->y2) / 2), Yellow());
    ExpectTextsFit(d);
    CloseTopDialog(menu);   // before `name` goes
    // Closing without confirming leaves the name empty even though it began as "Anna", whereas the
    // question dialog keeps the caller's value.
    EXPECT_STREQ(name, "");
}

TEST_P(StdDialogs, NameDialogOfAnEmptyPromptStaysUsable) {
    char name[32] = "";
    auto* d = new TGetNameDialog(cx, cy, "", name, 30, 0);
    OpenDialog(menu, d);
    EXPECT_EQ(d->x2 - d->x1, 24 * m);
    ExpectTextsFit(d);
    CloseTopDialog(menu);
}

TEST_P(StdDialogs, ATextWiderThanTheScreenKeepsTheDialogOnIt) {
    // At 3 px a letter this is already 1200 px, more than the widest screen.
    std::string text(400, 'W');
    auto* d = new TMessageDialog(cx, cy, "", text.c_str(), SaveUnder);
    OpenDialog(menu, d);
    // Centring alone would put the left edge below 0, so both edges are held to the screen.
    // ExpectTextsFit is not called, since this text cannot fit.
    EXPECT_EQ(d->x1, 0);
    EXPECT_EQ(d->x2, env.scr->width - 1);
    EXPECT_LE(d->closeButton->x2, env.scr->width - 1);
    Press(13);
    EXPECT_FALSE(Open());
}

INSTANTIATE_TEST_SUITE_P(Resolutions, StdDialogs, ::testing::Values(640, 800, 1024));

}  // namespace
