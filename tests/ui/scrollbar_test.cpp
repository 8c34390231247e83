// Scroll bars and analog selectors.
#include <gtest/gtest.h>

#include <vector>

#include "ui/uicommands.h"
#include "support.h"
#include "ui/dialog.h"
#include "ui/scrollbar.h"

using namespace uitest;

namespace {

// Tests scroll bars, and the selector built on them that prints its value, each tied to an integer
// owned by the test. Layout and range rules are checked on bars built directly, while keys,
// arrows, track clicks and thumb drags are sent through a dialog to a selected bar. Every change
// shows in the integer, which the bar keeps within its range. The thumb and track rectangles
// follow the value when the bar is drawn, so tests redraw before using them as click targets.
class ScrollBarTest : public ::testing::Test {
protected:
    Env env;
    TDialog* d = nullptr;
    void SetUp() override {
        env.Make(640, 480, FontKind::None);
        d = new TDialog(0, 0, 600, 460, NoCloseButton);
    }
    void TearDown() override {
        delete d;
        TakeCommands();
    }
    // The dialog takes the bar over and deletes it in TearDown. The bar is selected as well,
    // because it answers keys only with the focus.
    TScrollBar* Add(TScrollBar* b) {
        d->Insert(b);
        d->SelectControl(b);
        return b;
    }
    void Send(TEvent e) { d->HandleEvent(&e); }
};

TEST_F(ScrollBarTest, LayoutOfVerticalAndHorizontalBars) {
    int32_t v = 0;
    // Taller than wide, so the bar is vertical; it keeps to the right edge of its bounds, from 133
    // to 150.
    TScrollBar vb(100, 50, 150, 350, 0, &v, 0, 10, 1, 5);
    EXPECT_FALSE(vb.horizontal);
    EXPECT_EQ(vb.thickness, 17);
    EXPECT_EQ(vb.x1, 150 - 17);
    EXPECT_EQ(vb.trackStart, 50 + 17);
    EXPECT_EQ(vb.trackEnd, 350 - 17);
    int track = vb.trackEnd - vb.trackStart;
    // The thumb takes the page's share of range plus page: a track of 266 pixels with page 5 and
    // range 10 gives 266 * 5 / 15 = 88. That leaves 178 pixels to travel, 17 whole pixels a step.
    EXPECT_EQ(vb.thumbLength, track * 5 / 15);
    EXPECT_EQ(vb.stepCount, 10);
    EXPECT_EQ(vb.trackRange, track - vb.thumbLength);
    EXPECT_EQ(vb.stepPixels, vb.trackRange / 10);

    TScrollBar hb(100, 50, 400, 90, 0, &v, 0, 10, 1, 0);
    EXPECT_TRUE(hb.horizontal);
    EXPECT_EQ(hb.y1, 90 - 17);
    EXPECT_EQ(hb.trackStart, 117);
    EXPECT_EQ(hb.thumbLength, 17);   // page 0: the thickness

    // With FitBounds the bar uses the full height it was given, 10, instead of the standard 17.
    TScrollBar fit(100, 50, 400, 60, FitBounds, &v, 0, 10, 1, 0);
    EXPECT_EQ(fit.thickness, 10);
}

TEST_F(ScrollBarTest, ValueIsClampedAndStepsStopAtTheEnds) {
    // Starts out of range on purpose; building the bar already pulls the value down to 10.
    int32_t v = 50;
    TScrollBar b(100, 50, 400, 90, 0, &v, 0, 10, 1, 0);
    EXPECT_EQ(v, 10);
    v = 0;
    for (int i = 0; i < 10; ++i) b.Increment();
    EXPECT_EQ(v, 10);
    b.Increment();
    EXPECT_EQ(v, 10);
    // The new range applies to the old value at once, so 10 becomes 4. Steps of 2 over 0 to 4 make
    // two steps, and the third Decrement below has nowhere left to go.
    b.SetRange(0, 4, 2, 0);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(b.stepCount, 2);
    b.Decrement();
    b.Decrement();
    b.Decrement();
    EXPECT_EQ(v, 0);
    TScrollBar zeroStep(100, 50, 400, 90, 0, &v, 0, 10, 0, 0);   // counted as 1
    zeroStep.Increment();
    EXPECT_EQ(v, 1);
}

TEST_F(ScrollBarTest, ThumbPositionFollowsTheValue) {
    int32_t v = 0;
    TScrollBar* b = Add(new TScrollBar(100, 50, 400, 90, 0, &v, 0, 10, 1, 0));
    struct Case {
        int value;
        int pos;
    } cases[] = {{0, 0}, {10, b->trackRange}, {5, 5 * b->trackRange / 10}};
    for (const Case& c : cases) {
        v = c.value;
        // The value was changed without the bar's knowledge, so the thumb rectangle is stale until
        // this redraw.
        b->Redraw();
        EXPECT_EQ(b->ThumbPosition(), c.pos) << c.value;
        EXPECT_EQ(b->thumbRect.x1, b->trackStart + c.pos) << c.value;
        EXPECT_EQ(b->thumbRect.x2 - b->thumbRect.x1, b->thumbLength);
    }
    // An empty range has no steps to divide the track by, so the thumb must stay at the start.
    TScrollBar flat(100, 100, 400, 140, 0, &v, 3, 3, 1, 0);
    EXPECT_EQ(flat.ThumbPosition(), 0);
}

TEST_F(ScrollBarTest, ArrowsRepeatWhileHeldAndKeysStep) {
    int32_t v = 5;
    TScrollBar* b = Add(new TScrollBar(100, 50, 400, 90, 0, &v, 0, 10, 1, 0));
    int ax = (b->arrow2Rect.x1 + b->arrow2Rect.x2) / 2, ay = (b->y1 + b->y2) / 2;
    // The press itself makes the first step. After that only events with the repeat flag step
    // again, which is why the plain held event leaves 6 alone.
    Send(Mouse(ax, ay, kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_EQ(v, 6);
    EXPECT_TRUE(b->options & Arrow2Held);
    Send(Mouse(ax, ay, kMouseLeftHeld));
    EXPECT_EQ(v, 6);
    Send(Mouse(ax, ay, kMouseLeftHeld | kMouseLeftRepeat));
    Send(Mouse(ax, ay, kMouseLeftHeld | kMouseLeftRepeat));
    EXPECT_EQ(v, 8);
    Send(Mouse(ax - 100, ay, kMouseLeftHeld));   // left the arrow: dropped
    EXPECT_FALSE(b->options & Arrow2Held);
    // Coming back over the arrow does not take up the repeat again; that needs a new press.
    Send(Mouse(ax, ay, kMouseLeftHeld | kMouseLeftRepeat));
    EXPECT_EQ(v, 8);
    int bx = (b->arrow1Rect.x1 + b->arrow1Rect.x2) / 2;
    Send(Mouse(bx, ay, kMouseLeftPressed | kMouseLeftHeld));
    Send(Mouse(bx, ay, kMouseLeftReleased));
    EXPECT_EQ(v, 7);
    EXPECT_FALSE(b->options & Arrow1Held);
    // Keys of a horizontal bar: Left / Right; Up / Down do nothing.
    Send(Key(kKeyDown, 275));
    EXPECT_EQ(v, 8);
    Send(Key(kKeyDown, 274));
    EXPECT_EQ(v, 8);
    // A key that repeats while held steps just as the first press does.
    Send(Key(kKeyHeld | kKeyRepeat, 276));
    EXPECT_EQ(v, 7);
    // The same steps can be asked for by command, without a key or the mouse.
    Send(Command(kCmdScrollIncrement));
    EXPECT_EQ(v, 8);
    Send(Command(kCmdScrollDecrement));
    EXPECT_EQ(v, 7);
}

TEST_F(ScrollBarTest, TrackClicksStepOnceAndNothingWithoutFocus) {
    int32_t v = 5;
    TScrollBar* b = Add(new TScrollBar(100, 50, 400, 90, 0, &v, 0, 10, 1, 0));
    b->Redraw();
    int ay = (b->y1 + b->y2) / 2;
    int before = (b->pageBeforeRect.x1 + b->pageBeforeRect.x2) / 2;
    int after = (b->pageAfterRect.x1 + b->pageAfterRect.x2) / 2;
    // The page is 0 here, so a click in the track moves one step, not a page.
    Send(Mouse(before, ay, kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_EQ(v, 4);
    Send(Mouse(before, ay, kMouseLeftHeld | kMouseLeftRepeat));
    EXPECT_EQ(v, 3);
    Send(Mouse(before, ay, kMouseLeftReleased));
    // The thumb has moved from 5 to 3 meanwhile, so the area after it has to be worked out again.
    after = (b->pageAfterRect.x1 + b->pageAfterRect.x2) / 2;
    Send(Mouse(after, ay, kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_EQ(v, 4);
    Send(Mouse(after, ay, kMouseLeftReleased));
    // The bar loses the focus by hand: it can no longer be selected, is no longer the dialog's
    // current control and has its Focused bit cleared. The key must then leave the value at 4.
    b->state &= ~Selectable;
    d->current = nullptr;
    b->SetState(Focused, false);
    Send(Key(kKeyDown, 275));
    EXPECT_EQ(v, 4);
}

TEST_F(ScrollBarTest, DraggingTheThumbMapsThePointerToSteps) {
    int32_t v = 0;
    TScrollBar* b = Add(new TScrollBar(100, 50, 400, 90, 0, &v, 0, 10, 1, 0));
    b->Redraw();
    int ay = (b->y1 + b->y2) / 2;
    int grab = b->thumbRect.x1 + 5;
    Send(Mouse(grab, ay, kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_TRUE(b->state & Dragging);
    EXPECT_EQ(b->dragOffset, 4);
    // Distances from the grab point and the value each must give. The whole travel reaches 10 and
    // half of it 5, while pulling beyond either end stops at 0 or 10.
    struct Case {
        int dx;
        int expect;
    } cases[] = {{b->trackRange, 10}, {b->trackRange / 2, 5}, {0, 0}, {-50, 0}, {b->trackRange + 80, 10},
                 {3 * b->stepPixels, 3}};
    for (const Case& c : cases) {
        // The pointer is 30 pixels below its starting row, off the bar; a drag follows only the
        // direction along the track.
        Send(Mouse(grab + c.dx, ay + 30, kMouseLeftHeld));
        EXPECT_EQ(v, c.expect) << "dx " << c.dx;
    }
    Send(Mouse(grab, ay, kMouseLeftReleased));
    EXPECT_FALSE(b->state & Dragging);
    // With the drag over, a held button far along the track must not move the value from the last
    // case's 3.
    Send(Mouse(grab + b->trackRange, ay, kMouseLeftHeld));
    EXPECT_EQ(v, 3);
}

TEST_F(ScrollBarTest, ChangesRedrawTheLinkedView) {
    // Counts its redraws, so the test can tell a change of value, which must redraw the linked
    // view, from a key without effect.
    struct Counter : TView {
        int draws = 0;
        Counter() : TView(0, 0, 5, 5, 0) {}
        void Draw() override { ++draws; }
    } counter;
    int32_t v = 0;
    TScrollBar* b = Add(new TScrollBar(100, 50, 400, 90, 0, &v, 0, 10, 1, 0));
    b->linkedView = &counter;
    Send(Key(kKeyDown, 275));
    EXPECT_EQ(counter.draws, 1);
    Send(Key(kKeyDown, 'x'));
    EXPECT_EQ(counter.draws, 1);
}

TEST(AnalogSel, PrintsItsValueToTheRight) {
    Env env;
    env.Make(640, 480, FontKind::Menu);
    int32_t v = 7;
    TAnalogSel a(100, 100, 300, 120, 0, &v, 1, 50, 1);
    EXPECT_EQ(a.kind, kKindAnalogSel);
    // The selector takes no page argument and works with a page of 0, so its thumb has the
    // smallest size.
    EXPECT_EQ(a.page, 0);
    a.Redraw();
    EXPECT_EQ(a.shownValue, 7);
    // Black digits on the face colour, right of the bar.
    env.scr->font = env.font;
    int w = env.scr->TextWidth("7"), h = env.scr->LineSkip();
    uint32_t face = RolePixel(kRoleFace);
    int facePixels = 0, ink = 0;
    // The strip starts 10 pixels right of the bar's end at 300 and is centred on row 110, the
    // middle of its bounds. No dialog is drawn behind it, so pixels in the face colour show that
    // the selector paints its own background.
    for (int x = 310; x < 310 + w; ++x)
        for (int y = 110 - h / 2; y <= 110 + h / 2; ++y) {
            facePixels += env.Px(x, y) == face;
            ink += env.Px(x, y) == 0u;
        }
    EXPECT_GT(facePixels, 0);
    EXPECT_GT(ink, 0);
    // shownValue records what was last drawn, so it takes the new number with the redraw.
    v = 12;
    a.Redraw();
    EXPECT_EQ(a.shownValue, 12);
}

}  // namespace
