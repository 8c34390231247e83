// Two-line radio buttons: the split at '|', the taller items, where the two
// lines are drawn, and that the group behaves as a radio group.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "ui/radiobuttons2.h"
#include "ui/dialog.h"
#include "ui/projectstrings.h"
#include "ui/support.h"

using namespace uitest;

namespace {

// Checks radio items with two lines of text, first alone beside a plain radio button of the same
// bounds, then as a group in a dialog at three screen widths. The group fixture installs the
// project's texts, opens the dialog so that the items exist, selects the group and draws it, so
// tests can read both state and pixels. Choices arrive as keys or clicks, and commands these post
// are fed back to the dialog. The result shows in the shared level number, which counts from 1.
TEST(RadioButton2, SplitsItsTextAtTheFirstBarAndGrowsAroundTheSameMark) {
    Env env;
    env.Make(800, 600, FontKind::None);
    // Only the first bar splits: "a|b|c" gives "a" and "b|c". The hot key is looked for in both
    // lines, so "|below ~x" still answers to x, and it is 0 when no letter is marked.
    struct Case {
        const char* text;
        const char* first;
        const char* second;
        int hotKey;
    } cases[] = {
        {"Level ~1|Walk to the tree", "Level ~1", "Walk to the tree", '1'},
        {"One ~line only", "One ~line only", "", 'l'},
        {"a|b|c", "a", "b|c", 0},
        {"|below ~x", "", "below ~x", 'x'},
    };
    for (const Case& c : cases) {
        int32_t value = 0;
        // The plain button is the yardstick for the mark and the sides, which the second line must
        // not change.
        TRadioButton plain(100, 200, 400, 224, c.text, -1, 1, &value);
        TRadioButton2 two(100, 200, 400, 224, c.text, -1, 1, &value);
        EXPECT_EQ(two.text, c.first) << c.text;
        EXPECT_EQ(two.secondLine, c.second) << c.text;
        EXPECT_EQ(two.hotKey, c.hotKey) << c.text;
        // The item grows by the same amount above and below, so its middle stays at 212 and the
        // mark does not move.
        EXPECT_EQ(two.y1, 200 - ScaleToScreen(15)) << c.text;
        EXPECT_EQ(two.y2, 224 + ScaleToScreen(15)) << c.text;
        EXPECT_EQ(two.x1, plain.x1);
        EXPECT_EQ(two.x2, plain.x2);
        EXPECT_EQ(std::memcmp(&two.markRect, &plain.markRect, sizeof(TRect)), 0) << c.text;
        EXPECT_EQ(two.markSize, plain.markSize);
    }
}

// The level choice as the main menu builds it, with the string file's texts.
class RadioButtons2Screen : public ::testing::TestWithParam<int> {
protected:
    Env env;
    // Installs the string table when the fixture is built, in time for SetUp, and takes it away
    // only after TearDown has deleted the dialog.
    ProjectStrings strings;
    TDialog* d = nullptr;
    TRadioButtons2* levels = nullptr;
    // Chooses the second item, index 1 among the children.
    int32_t level = 2;

    void SetUp() override {
        // A 4:3 screen with a margin that grows with it: width 800 gives height 600 and margin 12.
        int w = GetParam(), h = w * 3 / 4, m = w / 64;
        env.Make(w, h);
        d = new TDialog(m, m, w - m, h - m, 0);
        TRect r;
        d->RelativeRect(&r, ScaleToScreen(20), ScaleToScreen(140), ScaleToScreen(380), -ScaleToScreen(20));
        levels = new TRadioButtons2(r.x1, r.y1, r.x2, r.y2, "", 0, &level,
                                    NewItem(GetText(4, 121), -1,
                                            NewItem(GetText(4, 122), -1,
                                                    NewItem(GetText(4, 123), -1, NewItem(GetText(4, 124), -1)))));
        d->Insert(levels);
        d->Open();
        d->SelectControl(levels);
        d->Redraw();
    }
    void TearDown() override {
        delete d;
        TakeCommands();
    }
    // An arrow key only posts a command, and the choice changes when that command comes back to
    // the dialog. One round is delivered; commands posted during it stay in the queue.
    void Send(TEvent e) {
        d->HandleEvent(&e);
        for (int c : TakeCommands()) {
            TEvent ce = Command(c);
            d->HandleEvent(&ce);
        }
    }
    TRadioButton2* Item(int i) { return static_cast<TRadioButton2*>(levels->children->At(i)); }
    int Middle(TRadioButton2* b) { return (b->markRect.y1 + b->markRect.y2) / 2; }
    // The text begins one mark width to the right of the mark, so counting from here on leaves the
    // mark's own pixels out.
    int TextX(TRadioButton2* b) { return b->markRect.x2 + b->markSize; }
    // Pixels of a colour right of the mark, in rows y1..y2.
    int Count(TRadioButton2* b, int ya, int yb, uint32_t pixel) {
        int n = 0;
        for (int y = ya; y <= yb; ++y)
            for (int x = TextX(b); x <= b->x2; ++x) n += env.Px(x, y) == pixel;
        return n;
    }
};

TEST_P(RadioButtons2Screen, EveryItemIsATwoLineItemAndTheValueChoosesTheCurrentOne) {
    // Stops the test on a wrong count, since the lines below index four children.
    ASSERT_EQ(levels->ChildCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Item(i)->kind, kKindRadioButton);
        EXPECT_NE(std::strchr(GetText(4, 121 + i), '|'), nullptr) << "level texts hold two lines";
        EXPECT_EQ(Item(i)->hotKey, '1' + i);
    }
    EXPECT_EQ(levels->current, Item(1));
    // Has gets both bits at once here, while the check on item 0 uses a mask so that neither bit
    // may be set.
    EXPECT_TRUE(Item(1)->Has(Focused | Pressed));
    EXPECT_FALSE(Item(0)->state & (Focused | Pressed));
}

TEST_P(RadioButtons2Screen, LinesStandAboveAndBelowTheMarkAndFitTheirItem) {
    uint32_t black = RolePixel(kRoleCaption), white = RolePixel(kRoleHotKey);
    int offset = ScaleToScreen(10);
    TTextState keep(env.scr);
    // Line height and caption widths must be measured in the group's font, or the fit checks would
    // use other sizes than the drawing.
    env.scr->font = levels->font;
    int L = env.scr->LineSkip();
    for (int i = 0; i < 4; ++i) {
        TRadioButton2* b = Item(i);
        // The lines are centred at equal distances above and below this row. With an offset of 10
        // and a line height of 16, the first would reach up to mid - 18 and the second down to mid
        // + 18, and both must stay inside the item.
        int mid = Middle(b);
        // Both lines inside the item, the items apart from each other.
        EXPECT_GE(mid - offset - L / 2, b->y1) << i;
        EXPECT_LE(mid + offset + L / 2, b->y2) << i;
        // The last item has no neighbour below to compare with.
        if (i < 3) {
            EXPECT_LT(b->y2, Item(i + 1)->y1) << i;
        }
        EXPECT_LE(TextX(b) + CaptionWidth(b->text.c_str()), b->x2) << b->text;
        EXPECT_LE(TextX(b) + CaptionWidth(b->secondLine.c_str()), b->x2) << b->secondLine;
        // First line above the middle with its lit hot-key letter, second below.
        EXPECT_GT(Count(b, b->y1, mid - 1, black), 20) << i;
        EXPECT_GT(Count(b, b->y1, mid - 1, white), 4) << i;
        EXPECT_GT(Count(b, mid + 1, b->y2, black), 20) << i;
        // The marked letter is the digit in the first line, so the hot-key colour must not appear
        // in the second.
        EXPECT_EQ(Count(b, mid + 1, b->y2, white), 0) << i;
    }
}

TEST_P(RadioButtons2Screen, AnItemWithoutBarLeavesTheSecondLineEmpty) {
    int32_t value = 1;
    TRect r;
    d->RelativeRect(&r, ScaleToScreen(400), ScaleToScreen(20), -ScaleToScreen(20), ScaleToScreen(120));
    auto* one = new TRadioButtons2(r.x1, r.y1, r.x2, r.y2, "", 0, &value, NewItem("Just ~one line", -1));
    d->Insert(one);
    // The dialog was opened before this group was inserted, so the group is opened by hand;
    // FirstChild below needs its item.
    one->Open();
    one->Redraw();
    auto* b = static_cast<TRadioButton2*>(one->FirstChild());
    EXPECT_GT(Count(b, b->y1, Middle(b) - 1, RolePixel(kRoleCaption)), 20);
    // A lone line keeps its place above the middle and is not centred on the mark.
    EXPECT_EQ(Count(b, Middle(b) + 1, b->y2, RolePixel(kRoleCaption)), 0);
}

TEST_P(RadioButtons2Screen, ArrowsHotKeysAndClicksOnEitherLineChoose) {
    // From level 2, Down leads to 3, the hot key jumps to 4 and Up returns to 3.
    Send(Key(kKeyDown, SDLK_DOWN));
    EXPECT_EQ(level, 3);
    EXPECT_EQ(levels->current, Item(2));
    Send(Key(kKeyDown, '4'));
    EXPECT_EQ(level, 4);
    Send(Key(kKeyDown, SDLK_UP));
    EXPECT_EQ(level, 3);
    // A click on the second line, well below the mark, picks the item.
    TRadioButton2* first = Item(0);
    int x = TextX(first) + 4, y = Middle(first) + ScaleToScreen(10);
    Send(Mouse(x, y, kMouseLeftPressed | kMouseLeftHeld));
    Send(Mouse(x, y, kMouseLeftReleased));
    EXPECT_EQ(level, 1);
    EXPECT_TRUE(first->Has(Pressed));
    // Item 2 held level 3 until the click, so choosing another item must release it.
    EXPECT_FALSE(Item(2)->state & Pressed);
}

// The heights that go with these widths are 480, 600 and 768.
INSTANTIATE_TEST_SUITE_P(Resolutions, RadioButtons2Screen, ::testing::Values(640, 800, 1024));

}  // namespace
