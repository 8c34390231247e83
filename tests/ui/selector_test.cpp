// Check boxes, radio buttons and the colour selector.
#include <gtest/gtest.h>

#include <vector>

#include "ui/uicommands.h"
#include "support.h"
#include "ui/button.h"
#include "ui/colorselector.h"
#include "ui/dialog.h"
#include "ui/selector.h"

using namespace uitest;

namespace {

// Tests groups of check boxes and radio buttons, and the colour grid, inside a dialog. A group is
// given a chain of pending items and turns them into child views when the dialog opens, so Open
// comes before any use of the items. Check boxes write one byte each, radio buttons share one
// number counting from 1, and the colour grid stores a cell from 0 to 31. Events go through the
// dialog, and posted commands are returned to it, as a running program would do.
class SelectorTest : public ::testing::Test {
protected:
    Env env;
    TDialog* d = nullptr;
    // A second control to hold the focus. It is made for each test but inserted only where the
    // focus must start outside the group.
    TButton* button = nullptr;
    void SetUp() override {
        env.Make(640, 480, FontKind::None);
        d = new TDialog(0, 0, 600, 400, 0);
        button = new TTextButton(400, 300, 500, 340, "Btn", 0, 9, 0);
    }
    void TearDown() override {
        // An inserted button belongs to the dialog and goes with it. The owner has to be asked
        // before the dialog is deleted, since afterwards the button may be gone.
        if (!button->owner) delete button;
        delete d;
        TakeCommands();
    }
    // Delivers the event and then one round of the commands it posted. A test that wants to look
    // between the two steps calls HandleEvent itself.
    void Send(TEvent e) {
        d->HandleEvent(&e);
        for (int c : TakeCommands()) {
            TEvent ce = Command(c);
            d->HandleEvent(&ce);
        }
    }
    // Counts from 0, unlike the radio values and EnableItem, which count from 1.
    TSelectorItem* Item(TCustomSelector* s, int i) { return static_cast<TSelectorItem*>(s->children->At(i)); }
};

TEST_F(SelectorTest, ItemsAreLaidOutAtOpenUnderTheTitle) {
    uint8_t bytes[3] = {0, 1, 0};
    TCheckBoxes* s = new TCheckBoxes(20, 20, 300, 220, "Title", 0, bytes,
                                     NewItem("~One", -1, NewItem("~Two", -1, NewItem("T~hree", -1))));
    d->Insert(s);
    EXPECT_EQ(s->ChildCount(), 0);
    d->Open();
    ASSERT_EQ(s->ChildCount(), 3);
    // With a title the height is shared out as if there were two more items: 200 / 5 = 40 for each
    // share.
    EXPECT_EQ(s->titleHeight, 200 / 5);
    int m = 640 / 80;
    for (int i = 0; i < 3; ++i) {
        TSelectorItem* it = Item(s, i);
        // The first item is centred at 20 + 200 * 2 / 5 = 100, the next two at 140 and 180.
        int centre = 20 + 200 * (i + 2) / 5;
        EXPECT_EQ((it->y1 + it->y2) / 2, centre) << i;
        EXPECT_EQ(it->x1, 20 + m + 1);
        EXPECT_EQ(it->x2, 300 - m - 1);
        EXPECT_EQ(it->markSize, 16);   // 640 / 48 + 2 = 15, rounded up to even
    }
    // The hot key is the letter after the tilde, not the first letter of the text.
    EXPECT_EQ(Item(s, 2)->hotKey, 'h');
    // For check boxes the first item becomes current even though only the second is set.
    EXPECT_EQ(s->current, Item(s, 0));
}

TEST_F(SelectorTest, CheckBoxValuesAndActivation) {
    uint8_t bytes[2] = {0, 1};
    TCheckBoxes* s = new TCheckBoxes(20, 20, 300, 120, "", 0, bytes, NewItem("~Alpha", -1, NewItem("~Beta", -1)));
    d->Insert(s);
    d->Insert(button);
    d->Open();
    // Puts the focus outside the group, so the hot key below has to bring it back.
    d->SelectControl(button);
    EXPECT_TRUE(s->title.empty());
    // Hot key from elsewhere toggles the box and moves the focus to it.
    Send(Key(kKeyDown, 'a'));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(d->current, s);
    EXPECT_EQ(s->current, Item(s, 0));
    EXPECT_TRUE(Item(s, 0)->state & Focused);
    // Space and Enter toggle the focused box.
    Send(Key(kKeyDown, ' '));
    EXPECT_EQ(bytes[0], 0);
    Send(Key(kKeyDown, 13));
    EXPECT_EQ(bytes[0], 1);
    // Down moves to the next box without touching values.
    Send(Key(kKeyDown, 274));
    // For check boxes moving and choosing are separate, so only the focus changes here; radio
    // buttons change their value as they move.
    EXPECT_EQ(s->current, Item(s, 1));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 1);
    // Clicking twice restores the byte.
    TSelectorItem* b = Item(s, 1);
    int cx = b->markRect.x1 + 2, cy = b->markRect.y1 + 2;
    Send(Mouse(cx, cy, kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_EQ(bytes[1], 0);
    // Each press toggles once, and the release in between makes the second press a new click.
    Send(Mouse(cx, cy, kMouseLeftReleased));
    Send(Mouse(cx, cy, kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_EQ(bytes[1], 1);
}

TEST_F(SelectorTest, CheckMarkDrawnWhenSet) {
    uint8_t bytes[2] = {1, 0};
    TCheckBoxes* s = new TCheckBoxes(20, 20, 300, 120, "", 0, bytes, NewItem("A", 0, NewItem("B", 0)));
    d->Insert(s);
    d->Open();
    d->Redraw();
    // Counts black pixels inside the mark, leaving out 3 pixels on each side so that the frame is
    // not taken for a check mark.
    auto inkOf = [&](TSelectorItem* it) {
        int n = 0;
        for (int y = it->markRect.y1 + 3; y <= it->markRect.y2 - 3; ++y)
            for (int x = it->markRect.x1 + 3; x <= it->markRect.x2 - 3; ++x) n += env.Px(x, y) == 0u;
        return n;
    };
    EXPECT_GT(inkOf(Item(s, 0)), 4);
    EXPECT_EQ(inkOf(Item(s, 1)), 0);
    EXPECT_TRUE(Item(s, 0)->state & Pressed);
    EXPECT_FALSE(Item(s, 1)->state & Pressed);
}

// The Pressed bit follows the value when it is chosen, not when drawn.
TEST_F(SelectorTest, ChoosingMovesThePressedBitAndDrawingLeavesStateAlone) {
    int32_t value = 1;
    TRadioButtons* s = new TRadioButtons(20, 20, 300, 200, "", 0, &value, NewItem("a", 0, NewItem("b", 0)));
    d->Insert(s);
    d->Open();
    EXPECT_TRUE(Item(s, 0)->state & Pressed);
    EXPECT_FALSE(Item(s, 1)->state & Pressed);
    // Chosen without any event: Activate alone must write the value and move the Pressed bit off
    // the other item.
    Item(s, 1)->Activate();
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(Item(s, 0)->state & Pressed);
    EXPECT_TRUE(Item(s, 1)->state & Pressed);
    // A value set behind the items' back: drawing shows it, the state stays.
    value = 1;
    // Both states are kept from before the redraw; value 1 now contradicts the Pressed bit on item
    // 1, and drawing must not reconcile them.
    uint32_t before[2] = {Item(s, 0)->state, Item(s, 1)->state};
    d->Redraw();
    EXPECT_EQ(Item(s, 0)->state, before[0]);
    EXPECT_EQ(Item(s, 1)->state, before[1]);
}

TEST_F(SelectorTest, RadioValueChoosesAndArrowsChange) {
    int32_t value = 2;
    TRadioButtons* s =
        new TRadioButtons(20, 20, 300, 200, "", 0, &value, NewItem("~a", -1, NewItem("~b", -1, NewItem("~c", -1))));
    d->Insert(s);
    d->Insert(button);
    d->Open();
    d->SelectControl(s);
    EXPECT_EQ(s->current, Item(s, 1));
    EXPECT_TRUE(Item(s, 1)->state & Focused);
    EXPECT_TRUE(Item(s, 1)->IsChecked());
    // Down posts 21; the next pass chooses the next button.
    TEvent e = Key(kKeyDown, 274);
    // Sent without the helper, so the posted command stays visible and the value can be seen
    // unchanged until it is delivered.
    d->HandleEvent(&e);
    EXPECT_EQ(TakeCommands(), std::vector<int>{kCmdSelectorDown});
    EXPECT_EQ(value, 2);
    e = Command(kCmdSelectorDown);
    d->HandleEvent(&e);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(s->current, Item(s, 2));
    // There is no wrapping: Down on the last button leaves the value at 3.
    Send(Key(kKeyDown, 274));   // last: nothing changes
    EXPECT_EQ(value, 3);
    Send(Key(kKeyDown, 273));
    EXPECT_EQ(value, 2);
    // Clicking the chosen button changes nothing; hot key from elsewhere.
    d->SelectControl(button);
    Send(Key(kKeyDown, 'a'));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(d->current, s);
    // Choosing the chosen button again keeps 1; a check box would have toggled.
    Send(Key(kKeyDown, 'a'));
    EXPECT_EQ(value, 1);
}

TEST_F(SelectorTest, DisablingTheCurrentItemMakesTheFirstCurrent) {
    int32_t value = 3;
    TRadioButtons* s =
        new TRadioButtons(20, 20, 300, 200, "", 0, &value, NewItem("a", 0, NewItem("b", 0, NewItem("c", 0))));
    d->Insert(s);
    d->Open();
    EXPECT_EQ(s->current, Item(s, 2));
    // Item 3 is child 2, the current one. A disabled item cannot stay current, so the group falls
    // back to its first item.
    EnableItem(s, 3, false);
    EXPECT_FALSE(Item(s, 2)->state & Enabled);
    EXPECT_EQ(s->current, Item(s, 0));
    // A number past the last item must be ignored, not used as an index.
    EnableItem(s, 9, false);   // no such item
}

TEST_F(SelectorTest, UnopenedSelectorFreesItsPendingItems) {
    uint8_t bytes[2] = {};
    TCheckBoxes s(20, 20, 300, 120, "", 0, bytes, NewItem("A", 0, NewItem("B", 0)));
    // The group is never opened, so its items still wait in the chain and are left to the
    // destructor when the test ends.
    EXPECT_NE(s.pendingItems, nullptr);
}

TEST_F(SelectorTest, ColourSelectorMovesWithoutWrapping) {
    // The grid has 4 rows of 8 cells. Right and Left move by 1 but stop at the row's ends, so 7
    // stays 7 and 8 stays 8; Down and Up move by 8 and stop at the outer rows, so 3 becomes 11
    // while 24 stays.
    struct Case {
        int start;
        uint32_t key;
        int expect;
    } cases[] = {{7, 275, 7}, {6, 275, 7}, {24, 274, 24}, {3, 274, 11}, {8, 276, 8},
                 {9, 276, 8}, {2, 273, 2}, {10, 273, 2}, {31, 274, 31}, {31, 275, 31}};
    for (const Case& c : cases) {
        int32_t value = c.start;
        TColorSelector* cs = new TColorSelector(20, 20, 340, 180, 0, &value);
        d->Insert(cs);
        d->SelectControl(cs);
        TEvent e = Key(kKeyDown, c.key);
        d->HandleEvent(&e);
        EXPECT_EQ(value, c.expect) << "start " << c.start << " key " << c.key;
        // The selector points to a value local to this pass, so it must go before the pass ends.
        d->Delete(cs);
    }
}

TEST_F(SelectorTest, ColourSelectorClickMapsToCells) {
    int32_t value = 5;
    TColorSelector* cs = new TColorSelector(20, 20, 339, 179, 0, &value);
    d->Insert(cs);
    TRect in = cs->Inner();
    // Corners and cell edges: just past half the width is column 4, and just past a quarter of the
    // height is row 1, which starts at cell 8. The last click hits the border and picks nothing,
    // so it expects the 8 left by the case before it; the order matters.
    struct Case {
        int x, y, expect;
    } cases[] = {{in.x1, in.y1, 0}, {in.x2, in.y2, 31}, {in.x1 + (in.x2 - in.x1) / 2 + 1, in.y1, 4},
                 {in.x1, in.y1 + (in.y2 - in.y1) / 4 + 1, 8}, {cs->x1, cs->y1, 8}};
    for (const Case& c : cases) {
        TEvent e = Mouse(c.x, c.y, kMouseLeftPressed | kMouseLeftHeld);
        d->HandleEvent(&e);
        EXPECT_EQ(value, c.expect) << c.x << "," << c.y;
    }
    // Unfocused: keys do nothing.
    d->SelectControl(d->closeButton);
    TEvent e = Key(kKeyDown, 276);
    d->HandleEvent(&e);
    EXPECT_EQ(value, 8);
}

TEST_F(SelectorTest, ColourSelectorDrawsCellsFromThePalette) {
    int32_t value = 9;
    TColorSelector cs(20, 20, 339, 179, 0, &value);
    cs.Draw();
    TRect in = cs.Inner();
    // Width and height left for the cells inside the bevel, the basis for finding their centres.
    int wd = cs.x2 - cs.x1 - 2 * cs.bevel - 1, hd = cs.y2 - cs.y1 - 2 * cs.bevel - 1;
    for (int idx : {0, 4, 8, 22, 31}) {
        // Row and column of the cell: index 22 is row 2, column 6.
        int r = idx / 8, c = idx % 8;
        // Half a cell is added to each cell's start, a sixteenth of the width and an eighth of the
        // height, so the sample stays clear of the edges and of any frame there.
        int cx = in.x1 + (c * wd) / 8 + wd / 16, cy = in.y1 + (r * hd) / 4 + hd / 8;
        // Palette entries are four bytes apart, and the first three are red, green and blue.
        const uint8_t* p = palette + idx * 4;
        EXPECT_EQ(env.Px(cx, cy), env.scr->MapRGB(p[0], p[1], p[2])) << idx;
    }
}

}  // namespace
