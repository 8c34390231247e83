// Groups and dialogs: focus cycling, event routing, placement, state
// propagation, keyboard and switch navigation, dialog stacks, saving under.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/menucontext.h"
#include "ui/uicommands.h"
#include "support.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/group.h"
#include "ui/statictext.h"

using namespace uitest;

namespace {

// A view that logs the events it receives and its redraws.
class Probe : public TView {
public:
    // Borrowed from the test and shared by several probes, so the order of entries is the order of
    // delivery. It must outlive the views.
    std::vector<std::string>* log;
    std::string name;
    // Ten pixels square with both edges included: x 10 gives columns 10 to 19.
    Probe(std::vector<std::string>* l, std::string n, int x = 0)
        : TView(x, 10, x + 9, 19, 0), log(l), name(std::move(n)) {}
    // Logs after the base class has run, whatever the event is, so an entry means delivery and not
    // that the event was used.
    void HandleEvent(TEvent* e) override {
        TView::HandleEvent(e);
        log->push_back(name);
    }
    int draws = 0;
    // Counts the call before drawing, so tests can tell one redraw from several.
    void Draw() override {
        ++draws;
        TView::Draw();
    }
};

class GroupTest : public ::testing::Test {
protected:
    Env env;
    std::vector<std::string> log;
    // These tests check routing, geometry and plain colours, so the environment is made without a
    // font.
    void SetUp() override { env.Make(640, 480, FontKind::None); }
};

// The selected child d hears the event first although it was inserted last; a and b follow in
// insertion order and c is passed over.
TEST_F(GroupTest, CurrentChildFirstThenEnabledOthersInOrder) {
    TGroup g(0, 0, 200, 100, 0);
    Probe* a = new Probe(&log, "a", 10);
    Probe* b = new Probe(&log, "b", 30);
    Probe* c = new Probe(&log, "c", 50);
    Probe* d = new Probe(&log, "d", 70);
    for (Probe* p : {a, b, c, d}) g.Insert(p);
    c->state &= ~Enabled;   // disabled: skipped
    g.SelectControl(d);
    TEvent e = Blank();
    g.HandleEvent(&e);
    EXPECT_EQ(log, (std::vector<std::string>{"d", "a", "b"}));
}

TEST_F(GroupTest, FocusCycling) {
    // Children: 0 static (never focusable), 1..3 focusable; 3 is disabled in
    // some cases.
    struct Case {
        const char* what;
        bool wrap;
        int start;      // current child index (-1 none)
        bool next;
        bool disable3;
        // Index of the current child after a single step, or -1 for none.
        int expect;
    } cases[] = {
        {"next from 1", false, 1, true, false, 2},
        {"next from last, no wrap", false, 3, true, false, 3},
        {"next from last, wrap to unfocusable first", true, 3, true, false, 3},
        {"next skips a disabled child", false, 2, true, true, 2},
        {"previous from 2", false, 2, false, false, 1},
        {"previous from 1, no wrap", false, 1, false, false, 1},
        {"previous from 1, wrap to last", true, 1, false, false, 3},
        {"previous from 1, wrap to disabled last", true, 1, false, true, 1},
        {"next without current takes first focusable only if first", false, -1, true, false, -1},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so neither focus nor disabled state carries over. The group
        // deletes the children when it goes out of scope.
        TGroup g(0, 0, 200, 100, 0);
        if (c.wrap) g.state |= WrapFocus;
        TView* v[4];
        v[0] = new TStaticText(0, 0, 9, 9, "x", 0);
        for (int i = 1; i < 4; ++i) v[i] = new TView(i * 20, 0, i * 20 + 9, 9, 0);
        for (TView* p : v) g.Insert(p);
        if (c.disable3) v[3]->state &= ~Enabled;
        // A start of -1 selects nothing, so the step begins without a current child.
        if (c.start >= 0) g.SelectControl(v[c.start]);
        // A step that finds no taker leaves the focus where it was. From 3 with wrap the step
        // lands on the static text at 0, and the focus stays on 3 instead of going on to 1.
        if (c.next) g.FocusNext();
        else g.FocusPrevious();
        int got = -1;
        for (int i = 0; i < 4; ++i)
            if (g.current == v[i]) got = i;
        EXPECT_EQ(got, c.expect) << c.what;
        // The Focused bit and g.current must agree: one child carries the bit when there is a
        // current child, and none does otherwise.
        int focused = 0;
        for (TView* p : v) focused += (p->state & Focused) ? 1 : 0;
        EXPECT_EQ(focused, got >= 0 ? 1 : 0) << c.what;
    }
}

// With a first child that can focus, wrapping works from both ends: forward from b to a, then back
// from a to b.
TEST_F(GroupTest, WrapTakesTheFirstChildWhenItCanFocus) {
    TGroup g(0, 0, 200, 100, 0);
    g.state |= WrapFocus;
    TView* a = new TView(0, 0, 9, 9, 0);
    TView* b = new TView(20, 0, 29, 9, 0);
    g.Insert(a);
    g.Insert(b);
    g.SelectControl(b);
    g.FocusNext();
    EXPECT_EQ(g.current, a);
    g.FocusPrevious();
    EXPECT_EQ(g.current, b);
}

TEST_F(GroupTest, RelativeRect) {
    // Both edges are included, so the group spans columns 100 to 299 and rows 50 to 249.
    TGroup g(100, 50, 299, 249, 0);
    struct Case {
        int x1, y1, x2, y2;
        TRect out;
    } cases[] = {
        {10, 10, -10, -10, {110, 60, 289, 239}},
        {-40, 5, -5, 30, {259, 55, 294, 80}},
        {0, 0, 0, 0, {100, 50, 299, 249}},
        {5, -20, 50, 0, {105, 229, 150, 249}},
        {-1, -1, 1, 1, {298, 248, 101, 51}},
    };
    for (const Case& c : cases) {
        TRect r;
        // Positive offsets count from the left or top, negative ones from the right or bottom: 10
        // gives 110 and -10 gives 289. Zero means the near edge for x1 and y1 but the far edge for
        // x2 and y2. Corners are not put in order, as the last case shows with 298 to 101.
        g.RelativeRect(&r, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(std::vector<int>({r.x1, r.y1, r.x2, r.y2}),
                  std::vector<int>({c.out.x1, c.out.y1, c.out.x2, c.out.y2}))
            << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}

// Changing a state bit on the group reaches both children, yet each is redrawn just once. The lock
// count of 0 at the end shows that drawing locks taken on the way were released again.
TEST_F(GroupTest, SetStateSpreadsWithOneRedraw) {
    TGroup g(0, 0, 200, 100, 0);
    Probe* a = new Probe(&log, "a", 10);
    Probe* b = new Probe(&log, "b", 30);
    g.Insert(a);
    g.Insert(b);
    g.SetState(Active, false);
    EXPECT_FALSE(a->state & Active);
    EXPECT_FALSE(b->state & Active);
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);
    EXPECT_EQ(DrawingLockCount(), 0);
}

TEST_F(GroupTest, DeletingAChildDirectlyLeavesTheGroupConsistent) {
    TGroup g(0, 0, 200, 100, 0);
    TView* a = new TView(0, 0, 9, 9, 0);
    TView* b = new TView(20, 0, 29, 9, 0);
    g.Insert(a);
    g.Insert(b);
    g.SelectControl(b);
    // Deleted behind the group's back: the child must unlink itself and clear the group's current
    // pointer, or the group would later use freed memory.
    delete b;
    EXPECT_EQ(g.current, nullptr);
    EXPECT_EQ(g.ChildCount(), 1);
    // The other way out, through the group, must leave the same clean count.
    g.Delete(a);
    EXPECT_EQ(g.ChildCount(), 0);
}

TEST_F(GroupTest, ARemovedChildOutlivesItsGroupAndCanJoinAnother) {
    // Hides the fixture's log, so this test counts its own entries.
    std::vector<std::string> log;
    // On the heap, so it can be deleted halfway through while borrower lives on.
    auto* lender = new TGroup(0, 0, 200, 100, 0);
    TGroup borrower(0, 0, 200, 100, 0);
    Probe* a = new Probe(&log, "a", 0);
    Probe* b = new Probe(&log, "b", 20);
    lender->Insert(a);
    lender->Insert(b);
    lender->SelectControl(b);
    // Removing a view from a group that does not hold it reports false and changes nothing, so the
    // removal from lender below still succeeds.
    EXPECT_FALSE(borrower.Remove(b));   // not its child
    ASSERT_TRUE(lender->Remove(b));
    // Taking out the current child clears the group's pointer and the child's Focused bit, so it
    // does not arrive in the next group already marked as focused.
    EXPECT_EQ(lender->current, nullptr);
    EXPECT_FALSE(b->state & Focused);
    EXPECT_EQ(lender->ChildCount(), 1);
    EXPECT_FALSE(lender->Remove(b));
    borrower.Insert(b);
    delete lender;                      // takes a with it, not b
    EXPECT_EQ(borrower.FirstChild(), b);
    borrower.SelectControl(b);
    TEvent e = Blank();
    borrower.HandleEvent(&e);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    // Once removed, the view belongs to the caller, who has to delete it.
    ASSERT_TRUE(borrower.Remove(b));
    delete b;
    EXPECT_EQ(borrower.ChildCount(), 0);
}

// Adds nothing to the fixture; it puts the dialog tests under a suite name of their own.
class DialogTest : public GroupTest {};

TEST_F(DialogTest, CloseButtonPlacementAt640) {
    TDialog d(100, 100, 400, 300, 0);
    ASSERT_NE(d.closeButton, nullptr);
    // The constructor inserts the close button, so it comes ahead of whatever a test adds later.
    // The wrap tests depend on that.
    EXPECT_EQ(d.FirstChild(), d.closeButton);
    TCloseButton* c = d.closeButton;
    // With 21 pixels a side and a distance of 10 from the right and top edges, the button covers
    // 370 to 390 across and 110 to 130 down.
    EXPECT_EQ(c->x2 - c->x1 + 1, 21);
    EXPECT_EQ(c->y2 - c->y1 + 1, 21);
    EXPECT_EQ(d.x2 - c->x2, 10);
    EXPECT_EQ(c->y1 - d.y1, 10);
    // 27 is Escape, which is how that key closes a dialog.
    EXPECT_EQ(c->hotKey, 27);
    EXPECT_EQ(c->command, kCmdCloseDialog);
    EXPECT_TRUE(c->state & Rounded);
    EXPECT_FALSE(c->state & Outlined);
    EXPECT_FALSE(d.CanFocus());
    TDialog none(100, 100, 400, 300, NoCloseButton);
    EXPECT_EQ(none.closeButton, nullptr);
    EXPECT_EQ(none.ChildCount(), 0);
}

TEST_F(DialogTest, TabPostsFocusCommandsAndCommandsMoveFocus) {
    TDialog d(0, 0, 300, 200, 0);
    TButton* a = new TButton(10, 50, 50, 80, 0, 0, 0);
    TButton* b = new TButton(60, 50, 100, 80, 0, 0, 0);
    d.Insert(a);
    d.Insert(b);
    d.SelectControl(a);
    struct Case {
        uint32_t mods;
        int command;
    } cases[] = {{0, kCmdFocusNext}, {0x1, kCmdFocusPrevious}, {0x2, kCmdFocusPrevious}, {0x40, kCmdFocusNext}};
    for (const Case& c : cases) {
        // Tab does not move the focus itself; it posts a command, which TakeCommands collects
        // here. Bits 0x1 and 0x2 turn the direction round, while 0x40 does not.
        TEvent e = Key(kKeyDown, 9, c.mods);
        d.HandleEvent(&e);
        EXPECT_EQ(TakeCommands(), std::vector<int>{c.command}) << "mods " << c.mods;
    }
    // The focus is still on a at this point, because the posted commands were taken and not sent
    // back to the dialog.
    TEvent e = Command(kCmdFocusNext);
    d.HandleEvent(&e);
    EXPECT_EQ(d.current, b);
    d.HandleEvent(&e);   // wraps to the close button
    EXPECT_EQ(d.current, d.closeButton);
    // From the close button, the first child, going back wraps to b, the last.
    e = Command(kCmdFocusPrevious);
    d.HandleEvent(&e);
    EXPECT_EQ(d.current, b);
}

TEST_F(DialogTest, StaticTextIsNeverMarked) {
    TDialog d(0, 0, 300, 200, NoCloseButton);
    TButton* a = new TButton(10, 50, 50, 80, 0, 0, 0);
    TStaticText* t = new TStaticText(60, 50, 100, 80, "text", 0);
    TButton* b = new TButton(110, 50, 150, 80, 0, 0, 0);
    d.Insert(a);
    d.Insert(t);
    d.Insert(b);
    d.SelectControl(a);
    // Four steps are more than a full round of the two buttons, so the text between them is passed
    // from either side of the wrap.
    for (int i = 0; i < 4; ++i) {
        TEvent e = Command(kCmdFocusNext);
        d.HandleEvent(&e);
        EXPECT_NE(d.current, t);
    }
}

TEST_F(DialogTest, SwitchBitsOnlyWithSwitchDialog) {
    struct Case {
        uint32_t options;
        uint32_t flags;
        std::vector<int> commands;
    } cases[] = {
        {SwitchDialog, 0x1, {77}},                  // first switch activates
        {SwitchDialog, 0x8, {kCmdFocusNext}},       // second switch
        {SwitchDialog, 0x200, {kCmdFocusNext}},     // right
        {SwitchDialog, 0x1000, {kCmdFocusNext}},    // down
        {SwitchDialog, 0x40, {kCmdFocusPrevious}},  // up
        {SwitchDialog, 0x8000, {kCmdFocusPrevious}},// left
        {SwitchDialog, 0x2 | 0x10, {}},             // held / released bits do nothing
        {0, 0x1 | 0x8 | 0x40, {}},
    };
    for (const Case& c : cases) {
        TDialog d(0, 0, 300, 200, c.options);
        // The button's command is 77, so 77 in the expected list means the focused button was
        // activated, and not that the focus moved.
        TButton* a = new TButton(10, 50, 50, 80, 0, 77, 0);
        d.Insert(a);
        d.SelectControl(a);
        TEvent e = Switches(c.flags);
        d.HandleEvent(&e);
        EXPECT_EQ(TakeCommands(), c.commands) << "options " << c.options << " flags 0x" << std::hex << c.flags;
    }
}

TEST_F(DialogTest, EscapeAnywhereClosesThroughTheCloseButton) {
    TDialog d(0, 0, 300, 200, 0);
    TButton* a = new TButton(10, 50, 50, 80, 0, 0, 0);
    d.Insert(a);
    d.SelectControl(a);
    // The focus is on a, yet the close button reacts to its hot key. Key down only presses it; the
    // command is posted on key up.
    TEvent e = Key(kKeyDown, 27);
    d.HandleEvent(&e);
    EXPECT_TRUE(d.closeButton->state & Pressed);
    e = Key(kKeyUp, 27);
    d.HandleEvent(&e);
    EXPECT_EQ(TakeCommands(), std::vector<int>{kCmdCloseDialog});
}

TEST_F(DialogTest, SaveUnderRestoresExactlyThePixelsUnderTheDialog) {
    // A patterned background, including pixels right at the dialog's edges.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) env.scr->PutPixel(x, y, static_cast<uint32_t>((x * 7 + y * 13) & 0xFFFF));
    // The pattern steps by 7 across and 13 down, so a restore shifted by one pixel would show in
    // the comparison.
    auto before = env.Grab(0, 0, 639, 479);
    TMenuContext menu;
    TDialog* d = new TDialog(100, 80, 400, 300, SaveUnder);
    d->Insert(new TTextButton(120, 100, 220, 140, "~Ok", -1, 4, 0));
    OpenDialog(&menu, d);
    // Makes sure the dialog did draw; without this the final comparison could pass trivially.
    EXPECT_NE(env.Grab(0, 0, 639, 479), before);
    // The dialog starts at 100,80, wholly outside this clip, so closing must restore the pixels
    // regardless of the clip in force.
    env.scr->SetClip(0, 0, 50, 50);   // a clip left behind by some screen
    CloseTopDialog(&menu);
    env.scr->ResetClip();
    EXPECT_EQ(env.Grab(0, 0, 639, 479), before);
    EXPECT_EQ(menu.firstDialog, nullptr);
    EXPECT_EQ(menu.topDialog, nullptr);
}

TEST_F(DialogTest, SecondDialogGreysTheFirstAndClosingRestoresIt) {
    TMenuContext menu(0);
    TDialog* first = new TDialog(50, 50, 590, 430, 0);
    TTextButton* ok = new TTextButton(100, 100, 200, 140, "~Ok", -1, 30, 0);
    first->Insert(ok);
    OpenDialog(&menu, first);
    uint32_t face = env.scr->MapRGB(191, 191, 191), grey = env.scr->MapRGB(127, 127, 127);
    // This point and the one sampled later at 320,200 lie on the face of the first dialog, left of
    // the second, which starts at 400.
    EXPECT_EQ(env.Px(320, 300), face);
    TDialog* second = new TDialog(400, 300, 580, 420, 0);
    OpenDialog(&menu, second);
    EXPECT_EQ(env.Px(320, 200), grey);
    EXPECT_FALSE(ok->state & Active);
    EXPECT_EQ(menu.topDialog, second);
    // The stack is linked through the dialogs: above points to the next one up, and ownerContext
    // back to the menu.
    EXPECT_EQ(first->above, second);
    EXPECT_EQ(second->ownerContext, &menu);
    // Events reach the top dialog only.
    TEvent e = Key(kKeyDown, 'o', 0, 'o');
    menu.HandleEvent(&e);
    EXPECT_FALSE(ok->state & Pressed);
    // Command 4 closes the top one and re-activates the one below.
    e = Command(kCmdCloseDialog);
    menu.HandleEvent(&e);
    EXPECT_EQ(menu.topDialog, first);
    EXPECT_EQ(first->above, nullptr);
    EXPECT_TRUE(ok->state & Active);
    EXPECT_EQ(env.Px(320, 300), face);
    // With no dialog left, command 4 does nothing and the exit command
    // repeats every frame.
    e = Command(kCmdCloseDialog);
    menu.HandleEvent(&e);
    EXPECT_EQ(menu.firstDialog, nullptr);
    menu.HandleEvent(&e);
    // Each Idle posts the exit command once while no dialog is open, so two calls give two sixes.
    menu.exitCommand = 6;
    menu.Idle();
    menu.Idle();
    EXPECT_EQ(TakeCommands(), (std::vector<int>{6, 6}));
}

TEST_F(DialogTest, OpenChildStacksInTheSameContextAndDestroyingClosesAbove) {
    TMenuContext menu;
    TDialog* first = new TDialog(50, 50, 590, 430, 0);
    TDialog* orphan = new TDialog(10, 10, 100, 100, 0);
    // Without a context the call fails and does not take the dialog over, so the test deletes
    // orphan itself.
    EXPECT_FALSE(first->OpenChild(orphan));   // no context yet
    delete orphan;
    OpenDialog(&menu, first);
    TDialog* child = new TDialog(100, 100, 300, 300, 0);
    EXPECT_TRUE(first->OpenChild(child));
    EXPECT_EQ(menu.topDialog, child);
    EXPECT_EQ(child->below, first);
    TDialog* grandChild = new TDialog(120, 120, 280, 280, 0);
    child->OpenChild(grandChild);
    // Destroying the middle dialog takes the one above it along.
    delete child;
    EXPECT_EQ(menu.topDialog, first);
    EXPECT_EQ(first->above, nullptr);
}

TEST_F(DialogTest, OpenRunsOnceAndOpensChildren) {
    // Overrides Open to count how often the dialog passes the call on to its children.
    struct Counting : TView {
        int opens = 0;
        Counting() : TView(10, 10, 20, 20, 0) {}
        void Open() override { ++opens; }
    };
    TDialog d(0, 0, 100, 100, 0);
    Counting* c = new Counting();
    d.Insert(c);
    d.Open();
    // The second call must not reach the child again; the Opened bit records that the dialog has
    // been opened.
    d.Open();
    EXPECT_EQ(c->opens, 1);
    EXPECT_TRUE(d.state & Opened);
}

}  // namespace
