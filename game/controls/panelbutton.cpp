/*
 * Copies the button's own rectangle out of the backdrop before the base class draws the face; with
 * no backdrop set, only the face is drawn.
 */
#include "game/controls/panelbutton.h"

#include "platform/screen.h"

TPanelButton::TPanelButton(int ax1, int ay1, int ax2, int ay2, int group, int normal, int pressed, int focused,
                           int hotKey, int command, uint32_t opts)
    : TImage4Button(ax1, ay1, ax2, ay2, nullptr, group, normal, pressed, focused, -1, hotKey, command, opts) {}

void TPanelButton::FitToPicture() {
    if (!normalImage) return;
    // Edges are inclusive: a picture 40 pixels wide at x1 = 10 gives x2 = 49.
    x2 = x1 + normalImage->w - 1;
    y2 = y1 + normalImage->h - 1;
}

void TPanelButton::SetBackdrop(SDL_Surface* picture, int x, int y) {
    backdrop = picture;
    backdropX = x;
    backdropY = y;
}

void TPanelButton::Draw() {
    if (backdrop && screen)
        screen->BlitPart(x1 - backdropX, y1 - backdropY, x2 - x1 + 1, y2 - y1 + 1, x1, y1, backdrop);
    TImage4Button::Draw();
}
