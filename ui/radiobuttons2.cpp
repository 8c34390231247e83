/*
 * Gives radio buttons a second caption line. The group overrides AddItem, so the layout in
 * TCustomSelector::Open creates these taller buttons, and each constructor cuts its caption into
 * the two strings that Draw places around the middle of the mark. Choosing, focus and the mark
 * stay with the base classes.
 */
#include "ui/radiobuttons2.h"

#include <string>

#include "core/display.h"

TRadioButton2::TRadioButton2(int ax1, int ay1, int ax2, int ay2, const char* t, int hk, int idx,
                             int32_t* value)
    : TRadioButton(ax1, ay1, ax2, ay2, t, hk, idx, value) {
    int grow = ScaleToScreen(15);
    // markRect was set by the base constructor from the original height, so equal growth keeps it
    // centred.
    y1 -= grow;
    y2 += grow;
    // The base constructor has already seen the whole caption, so a hot key it derived may come
    // from either part.
    size_t bar = text.find('|');
    if (bar != std::string::npos) {
        secondLine = text.substr(bar + 1);
        text.erase(bar);
    }
}

void TRadioButton2::Draw() {
    if (!screen) return;
    FillArea(x1, y1, x2, y2, FaceColor());
    DrawMark(markRect.x1, markRect.y1, markRect.x2, markRect.y2, screenWidth / 320);
    if (!UseFont()) return;
    TTextState keep(screen);
    screen->pen = CaptionColor();
    screen->hAlign = kAlignLeft;
    screen->vAlign = kAlignMiddle;
    int x = markRect.x2 + markSize;
    int middle = (markRect.y1 + markRect.y2) / 2;
    int offset = ScaleToScreen(10);
    DrawCaption(this, x, middle - offset, text.c_str());
    DrawCaption(this, x, middle + offset, secondLine.c_str());
}

TRadioButtons2::TRadioButtons2(int ax1, int ay1, int ax2, int ay2, const char* t, uint32_t opts, int32_t* value,
                               TSItem* items)
    : TRadioButtons(ax1, ay1, ax2, ay2, t, opts, value, items) {}

void TRadioButtons2::AddItem(int ax1, int ay1, int ax2, int ay2, TSItem* entry) {
    int32_t* value = static_cast<int32_t*>(valuePtr);
    int idx = ChildCount() + 1;
    auto* b = new TRadioButton2(ax1, ay1, ax2, ay2, entry->text.c_str(), entry->hotKey, idx, value);
    Insert(b);
    if (value && *value == idx) {
        // The chosen item is the current one and carries the group's focus.
        if (current) current->state &= ~Focused;
        current = b;
        if (state & Focused) b->state |= Focused;
    }
}
