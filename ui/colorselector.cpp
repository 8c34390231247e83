/*
 * Shows 32 palette colours as a grid and lets arrow keys or a click choose one. The choice lives
 * in the caller's integer behind valuePtr: Draw reads it to sink and ring a cell, and HandleEvent
 * writes it and redraws. That integer must therefore outlive the view; a null pointer shows no
 * choice and ignores input.
 */
#include "ui/colorselector.h"

#include "core/event.h"

namespace {
constexpr int kWhiteEntry = 15;   // white in every palette of the program
}

TColorSelector::TColorSelector(int ax1, int ay1, int ax2, int ay2, uint32_t opts, int32_t* value)
    : TView(ax1, ay1, ax2, ay2, opts), valuePtr(value) {
    kind = kKindColorSelector;
    state |= Sunken;
}

// One pixel inside the bevel on each side, the same area over which Draw spreads its cells.
TRect TColorSelector::Inner() const {
    TRect r;
    SetRect(&r, x1 + bevel + 1, y1 + bevel + 1, x2 - bevel - 1, y2 - bevel - 1);
    return r;
}

void TColorSelector::Draw() {
    TView::Draw();
    int b = bevel;
    int wd = x2 - x1 - 2 * b - 1, hd = y2 - y1 - 2 * b - 1;
    int value = valuePtr ? *valuePtr : -1;
    TRect chosen = {0, 0, 0, 0};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Multiplying before dividing spreads the remainder, so cells join without gaps. With
            // wd = 83 the first three are 10, 10 and 11 pixels wide.
            int cx1 = x1 + b + 1 + (c * wd) / 8, cx2 = x1 + b + ((c + 1) * wd) / 8;
            int cy1 = y1 + b + 1 + (r * hd) / 4, cy2 = y1 + b + ((r + 1) * hd) / 4;
            int idx = 8 * r + c;
            DrawBevelBox(cx1, cy1, cx2, cy2, 2, (state & (Active | Enabled)) | NoFill | (idx == value ? Sunken : 0));
            // A cell too small to have an inside within its 2 pixel bevel gets no colour.
            if (cx2 - cx1 >= 4 && cy2 - cy1 >= 4) FillArea(cx1 + 2, cy1 + 2, cx2 - 2, cy2 - 2, PalettePixel(idx));
            if (idx == value) chosen = {cx1, cy1, cx2, cy2};
        }
    }
    // The chosen colour is ringed dark outside and white inside, plain to
    // see on any of the 32 colours.
    if (value >= 0 && value < 32 && (state & Enabled) && screen) {
        screen->pen = RolePixel(kRoleBlack);
        screen->FrameRect(chosen.x1, chosen.y1, chosen.x2, chosen.y2);
        screen->FrameRect(chosen.x1 + 1, chosen.y1 + 1, chosen.x2 - 1, chosen.y2 - 1);
        screen->pen = PalettePixel(kWhiteEntry);
        screen->FrameRect(chosen.x1 + 2, chosen.y1 + 2, chosen.x2 - 2, chosen.y2 - 2);
        screen->FrameRect(chosen.x1 + 3, chosen.y1 + 3, chosen.x2 - 3, chosen.y2 - 3);
    }
}

void TColorSelector::HandleEvent(TEvent* e) {
    TView::HandleEvent(e);
    if (!(state & Focused) || !valuePtr) return;
    int v = *valuePtr;
    // An index outside the grid counts as cell 0, so moves start from there.
    if (v < 0 || v > 31) v = 0;
    int r = v / 8, c = v % 8;
    bool acted = false;
    if (e->keyFlags & (kKeyDown | kKeyRepeat)) {
        // Relies on SDL numbering the arrow keys in a row, from SDLK_UP to SDLK_LEFT. The moves
        // below stop at the edges: from 12, Down gives 20, and from 7, Right changes nothing.
        acted = e->keyCode >= SDLK_UP && e->keyCode <= SDLK_LEFT;
        switch (e->keyCode) {
        case SDLK_UP: if (r > 0) --r; break;
        case SDLK_DOWN: if (r < 3) ++r; break;
        case SDLK_RIGHT: if (c < 7) ++c; break;
        case SDLK_LEFT: if (c > 0) --c; break;
        default: break;
        }
    }
    TRect in = Inner();
    if ((e->mouseFlags & kMouseLeftPressed) && e->mouseX >= in.x1 && e->mouseX <= in.x2 && e->mouseY >= in.y1 &&
        e->mouseY <= in.y2) {
        // Dividing by the full width keeps the column within 0 to 7: in an area 80 wide, offset 45
        // gives 360 / 80 = 4.
        c = ((e->mouseX - in.x1) * 8) / (in.x2 - in.x1 + 1);
        r = ((e->mouseY - in.y1) * 4) / (in.y2 - in.y1 + 1);
        acted = true;
    }
    // Without this, an unrelated event would overwrite an index outside the grid with 0.
    if (!acted) return;
    int nv = 8 * r + c;
    if (nv != *valuePtr) {
        *valuePtr = nv;
        Redraw();
    }
}
