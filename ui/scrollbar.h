// Scroll bars (value within [min, max] in steps; the thumb shows it) and the
// analog selector, a scroll bar that prints its value to its right.
#pragma once
#include "ui/view.h"

// Directions of DrawArrow.
constexpr int kArrowUp = 20;
constexpr int kArrowDown = 21;
constexpr int kArrowLeft = 22;
constexpr int kArrowRight = 23;

class TScrollBar : public TView {
public:
    int32_t* valuePtr = nullptr;
    int32_t min = 0, max = 0, step = 1, page = 0;
    uint8_t horizontal = 0;
    int32_t thumbLength = 0;
    int32_t thickness = 0;
    int32_t trackStart = 0, trackEnd = 0;
    int32_t stepPixels = 0;
    int32_t trackRange = 0;
    int32_t stepCount = 1;
    int32_t dragOffset = 0;
    TRect arrow1Rect, arrow2Rect, pageBeforeRect, pageAfterRect, thumbRect;
    TView* linkedView = nullptr;   // redrawn after every change

    // Lays itself out (pushed to the right or bottom edge of the bounds) and
    // clamps the value. A step below 1 counts as 1.
    TScrollBar(int x1, int y1, int x2, int y2, uint32_t options, int32_t* valuePtr, int min, int max, int step,
               int page);
    void Draw() override;
    void DrawFocusFrame() override;   // one pixel outside the bounds
    void HandleEvent(TEvent* e) override;
    virtual void Increment();
    virtual void Decrement();
    virtual void Changed() {}
    // direction: kArrowUp, kArrowDown, kArrowLeft or kArrowRight.
    virtual void DrawArrow(int x1, int y1, int x2, int y2, int direction, uint32_t state);

    void SetRange(int min, int max, int step, int page);
    int32_t Value() const { return valuePtr ? *valuePtr : min; }
    // Thumb offset from trackStart for the current value.
    int ThumbPosition() const;

private:
    int32_t ownValue = 0;   // used when no value pointer is given
    void Layout();
    void ComputeRects();
    void SetValue(int v);
};

class TAnalogSel : public TScrollBar {
public:
    int32_t shownValue = 0;

    TAnalogSel(int x1, int y1, int x2, int y2, uint32_t options, int32_t* valuePtr, int min, int max, int step);
    void Draw() override;
};
