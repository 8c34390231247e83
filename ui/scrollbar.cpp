/*
 * Keeps an integer inside a range and lets the mouse, the arrow keys or scroll commands move it.
 * Layout turns the bounds and range into track and thumb sizes; ComputeRects turns those and the
 * current value into the rectangles that are drawn and hit-tested. HandleEvent passes changes
 * through SetValue and redraws at the end if the value or a held arrow changed. The value may live
 * in a caller's variable, so drawing and event handling recompute the rectangles first.
 */
#include "ui/scrollbar.h"

#include <algorithm>
#include <cstdio>

#include "core/display.h"
#include "core/event.h"
#include "ui/theme.h"
#include "ui/uicommands.h"

TScrollBar::TScrollBar(int ax1, int ay1, int ax2, int ay2, uint32_t opts, int32_t* value, int mn, int mx, int st,
                       int pg)
    : TView(ax1, ay1, ax2, ay2, opts), valuePtr(value ? value : &ownValue), min(mn), max(mx),
      step(st < 1 ? 1 : st), page(pg) {
    kind = kKindScrollBar;
    Layout();
    SetValue(*valuePtr);
}

// Only clamps: it does not round to a step, call Changed or redraw. min is tested last, so it wins
// over a smaller max.
void TScrollBar::SetValue(int v) {
    if (v > max) v = max;
    if (v < min) v = min;
    *valuePtr = v;
}

void TScrollBar::Layout() {
    horizontal = (y2 - y1) < (x2 - x1) ? 1 : 0;
    if (options & FitBounds) thickness = std::min(x2 - x1, y2 - y1);
    else thickness = screenWidth / 48 + 4;
    if (horizontal) {
        y1 = y2 - thickness;
        trackStart = x1 + thickness;
        trackEnd = x2 - thickness;
    } else {
        x1 = x2 - thickness;
        trackStart = y1 + thickness;
        trackEnd = y2 - thickness;
    }
    // Example: a track of 200 with min 0, max 90, page 10 and step 10 gives span 100 and a thumb
    // of 200 * 10 / 100 = 20. If that is at least thickness, trackRange is 180, stepCount 9 and
    // stepPixels 20. A page of 0 gives length 0, which is raised to thickness.
    int span = max + page - min;
    thumbLength = span != 0 ? static_cast<int>(static_cast<int64_t>(trackEnd - trackStart) * page / span) : thickness;
    if (thumbLength < thickness) thumbLength = thickness;
    stepCount = (max - min) / step;
    if (stepCount <= 0) stepCount = 1;
    trackRange = trackEnd - trackStart - thumbLength;
    if (trackRange < 0) trackRange = 0;
    stepPixels = trackRange / stepCount;
    ComputeRects();
}

int TScrollBar::ThumbPosition() const {
    if (min == max || stepCount == 0) return 0;
    // The division by step comes first, so the thumb rests on whole steps: in Layout's example,
    // value 50 gives 5 * 180 / 9 = 100. The product is 64-bit to avoid overflow.
    return static_cast<int>(static_cast<int64_t>((Value() - min) / step) * trackRange / stepCount);
}

void TScrollBar::ComputeRects() {
    int pos = ThumbPosition();
    int t1 = trackStart + pos, t2 = trackStart + pos + thumbLength;
    if (horizontal) {
        SetRect(&arrow1Rect, x1, y1, x1 + thickness, y2);
        SetRect(&arrow2Rect, x2 - thickness, y1, x2, y2);
        SetRect(&thumbRect, t1, y1, t2, y2);
        // Each page area stops a pixel short of the thumb. With the thumb at the start, this one
        // ends before it begins, so Inside matches nothing.
        SetRect(&pageBeforeRect, trackStart + 1, y1, t1 - 1, y2);
        SetRect(&pageAfterRect, t2 + 1, y1, trackEnd - 1, y2);
    } else {
        SetRect(&arrow1Rect, x1, y1, x2, y1 + thickness);
        SetRect(&arrow2Rect, x1, y2 - thickness, x2, y2);
        SetRect(&thumbRect, x1, t1, x2, t2);
        SetRect(&pageBeforeRect, x1, trackStart + 1, x2, t1 - 1);
        SetRect(&pageAfterRect, x1, t2 + 1, x2, trackEnd - 1);
    }
}

void TScrollBar::SetRange(int mn, int mx, int st, int pg) {
    min = mn;
    max = mx;
    step = st < 1 ? 1 : st;
    page = pg;
    // Clamped before Layout, whose thumb position depends on the value. Nothing is redrawn here.
    SetValue(*valuePtr);
    Layout();
    Changed();
}

void TScrollBar::Increment() {
    SetValue(*valuePtr + step);
    Changed();
}

void TScrollBar::Decrement() {
    SetValue(*valuePtr - step);
    Changed();
}

void TScrollBar::DrawArrow(int ax1, int ay1, int ax2, int ay2, int direction, uint32_t st) {
    int t = screenWidth / 320;
    DrawBevelBox(ax1, ay1, ax2, ay2, t, st);
    screen->pen = RolePixel(kRoleBlack);
    bool vertical = direction == kArrowUp || direction == kArrowDown;
    int across = vertical ? ax2 - ax1 : ay2 - ay1;
    // Rows of the arrow head: with across 17 and t 2, 8 - 4 - 1 = 3. Below 1 there is no room and
    // just the box is drawn.
    int h = across / 2 - 2 * t - 1;
    if (h < 1) return;
    int d = (st & (Sunken | Pressed)) ? 1 : 0;   // a held arrow moves with its face
    int cx = (ax1 + ax2) / 2 + d, cy = (ay1 + ay2) / 2 + d;
    int in = 2 * t + 1;
    for (int i = 0; i < h; ++i) {
        switch (direction) {
        case kArrowUp: screen->Line(cx - i, ay1 + in + i + d, cx + i, ay1 + in + i + d); break;
        case kArrowDown: screen->Line(cx - i, ay2 - in - i + d, cx + i, ay2 - in - i + d); break;
        case kArrowLeft: screen->Line(ax1 + in + i + d, cy - i, ax1 + in + i + d, cy + i); break;
        default: screen->Line(ax2 - in - i + d, cy - i, ax2 - in - i + d, cy + i); break;
        }
    }
    int s = h / 2;
    switch (direction) {
    case kArrowUp: FillArea(cx - s, ay1 + in + s + d, cx + s, ay2 - in + d, screen->pen); break;
    case kArrowDown: FillArea(cx - s, ay1 + in + d, cx + s, ay2 - in - s + d, screen->pen); break;
    case kArrowLeft: FillArea(ax1 + in + s + d, cy - s, ax2 - in + d, cy + s, screen->pen); break;
    default: FillArea(ax1 + in + d, cy - s, ax2 - in - s + d, cy + s, screen->pen); break;
    }
}

void TScrollBar::Draw() {
    if (!screen) return;
    ComputeRects();
    uint32_t track = RolePixel(Theme().Lit(state) ? kRoleFaceOff : kRoleBlack);
    if (horizontal) FillArea(trackStart, y1, trackEnd, y2, track);
    else FillArea(x1, trackStart, x2, trackEnd, track);
    uint32_t st = state & ~Framed;
    DrawArrow(arrow1Rect.x1, arrow1Rect.y1, arrow1Rect.x2, arrow1Rect.y2, horizontal ? kArrowLeft : kArrowUp,
              st | ((options & Arrow1Held) ? Sunken : 0));
    DrawArrow(arrow2Rect.x1, arrow2Rect.y1, arrow2Rect.x2, arrow2Rect.y2, horizontal ? kArrowRight : kArrowDown,
              st | ((options & Arrow2Held) ? Sunken : 0));
    DrawBevelBox(thumbRect.x1, thumbRect.y1, thumbRect.x2, thumbRect.y2, screenWidth / 320,
                 (state & (Active | Enabled)) | Outlined);
    screen->pen = RolePixel(kRoleOutline);
    screen->FrameRect(x1, y1, x2, y2);
}

void TScrollBar::DrawFocusFrame() { Theme().FocusOutline(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 0); }

static bool Inside(const TRect& r, int x, int y) { return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; }

void TScrollBar::HandleEvent(TEvent* e) {
    TView::HandleEvent(e);
    // Taken after the base class has handled the event, so the test at the end sees just the
    // changes made below.
    int oldValue = *valuePtr;
    uint32_t oldOptions = options;
    int p = horizontal ? e->mouseX : e->mouseY;
    int mx = e->mouseX, my = e->mouseY;
    uint32_t mf = e->mouseFlags;
    ComputeRects();
    if (state & Dragging) {
        if (!(state & Focused) || !(mf & kMouseLeftHeld) || (mf & kMouseLeftReleased)) {
            state &= ~Dragging;
        } else {
            // Half a step is added so the value changes near the midpoint between stops. In
            // Layout's example with the thumb at 100, moving 8 pixels gives (10 + 101 + 8) * 9 /
            // 180 = 5, moving 9 gives 6. Without travel the value is min, which avoids dividing by
            // zero.
            int v = min;
            if (trackRange != 0)
                v = min + step * static_cast<int>(
                              (static_cast<int64_t>(stepPixels / 2 - trackStart - dragOffset + p) * stepCount) /
                              trackRange);
            SetValue(v);
            // Runs for each event during the drag, even if the value stayed the same.
            Changed();
        }
    } else if (state & Focused) {
        bool in1 = Inside(arrow1Rect, mx, my), in2 = Inside(arrow2Rect, mx, my);
        if (in1) {
            if (mf & kMouseLeftPressed) {
                options |= Arrow1Held;
                Decrement();
            } else if (mf & kMouseLeftReleased) {
                options &= ~Arrow1Held;
            } else if ((options & Arrow1Held) && (mf & kMouseLeftRepeat)) {
                Decrement();
            }
        } else if ((mf & kMouseLeftHeld) && (options & Arrow1Held)) {
            // Sliding off with the button down releases the arrow, so coming back does not resume
            // the repeat until it is pressed again.
            options &= ~Arrow1Held;
        }
        if (in2) {
            if (mf & kMouseLeftPressed) {
                options |= Arrow2Held;
                Increment();
            } else if (mf & kMouseLeftReleased) {
                options &= ~Arrow2Held;
            } else if ((options & Arrow2Held) && (mf & kMouseLeftRepeat)) {
                Increment();
            }
        } else if ((mf & kMouseLeftHeld) && (options & Arrow2Held)) {
            options &= ~Arrow2Held;
        }
        if (!in1 && !in2) {
            if (Inside(thumbRect, mx, my) && (mf & kMouseLeftPressed)) {
                // Where in the thumb it was grabbed, less one; the drag formula subtracts it so
                // the thumb does not jump to the pointer.
                dragOffset = p - (horizontal ? thumbRect.x1 : thumbRect.y1) - 1;
                state |= Dragging;
            } else if (mf & (kMouseLeftPressed | kMouseLeftRepeat)) {
                // A click or repeat in the track moves by one step; page affects just the thumb's
                // length.
                if (Inside(pageBeforeRect, mx, my)) Decrement();
                else if (Inside(pageAfterRect, mx, my)) Increment();
            }
        }
    }
    if (state & Focused) {
        uint32_t k = e->keyCode;
        uint32_t less = horizontal ? SDLK_LEFT : SDLK_UP, more = horizontal ? SDLK_RIGHT : SDLK_DOWN;
        if (e->keyFlags & (kKeyDown | kKeyRepeat)) {
            if (k == less) {
                options |= Arrow1Held;
                Decrement();
            } else if (k == more) {
                options |= Arrow2Held;
                Increment();
            }
        } else if (e->keyFlags & kKeyUp) {
            if (k == less) options &= ~Arrow1Held;
            else if (k == more) options &= ~Arrow2Held;
        }
        if (e->command == kCmdScrollDecrement) Decrement();
        else if (e->command == kCmdScrollIncrement) Increment();
    }
    // A flag change alone also redraws, so an arrow at the end of the range still shows its press.
    if (*valuePtr != oldValue || options != oldOptions) {
        Redraw();
        if (linkedView) linkedView->Redraw();
    }
}

TAnalogSel::TAnalogSel(int ax1, int ay1, int ax2, int ay2, uint32_t opts, int32_t* value, int mn, int mx, int st)
    : TScrollBar(ax1, ay1, ax2, ay2, opts, value, mn, mx, st, 0) {
    kind = kKindAnalogSel;
    shownValue = Value();
}

void TAnalogSel::Draw() {
    TScrollBar::Draw();
    if (!UseFont()) return;
    char buf[16];
    int x = x2 + ScaleToScreen(10);
    int cy = (y1 + y2) / 2, half = screen->LineSkip() / 2;
    // Erase the old number at its own width before shownValue is updated; otherwise going from 100
    // to 99 would leave part of the wider text. The number lies outside the view's bounds, so the
    // base Draw does not cover it.
    snprintf(buf, sizeof buf, "%d", shownValue);
    FillArea(x - 2, cy - half - 2, x + screen->TextWidth(buf) + 2, cy + half + 2, FaceColor());
    shownValue = Value();
    snprintf(buf, sizeof buf, "%d", shownValue);
    screen->pen = RolePixel(kRoleBlack);
    screen->hAlign = kAlignLeft;
    screen->vAlign = kAlignMiddle;
    screen->DrawText(x, cy, buf);
}
