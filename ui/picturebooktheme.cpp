#include "ui/picturebooktheme.h"

#include <algorithm>

#include "core/display.h"
#include "platform/screen.h"
#include "ui/view.h"

namespace {

// Palette entries of the game's art colours (data/art/palette.tsv).
enum : int {
    kWhite = 15,
    kInk = 32,          // outlines and text
    kCreamWhite = 33,   // paper and faces
    kCream = 34,
    kLightWood = 36,
    kWood = 37,
    kDarkWood = 38,
    kLightSky = 39,
    kSky = 40,
    kBlue = 41,
    kRing = 49,         // the focus ring of the game's buttons
    kRed = 50,
    kShadow = 57,
    kLightGrey = 58,
    kButtonFace = 59,
    kButtonPressed = 60,
    kLineBrown = 62,
};

const int kRoles[kColorRoleCount] = {
    kInk,         // captions, marks
    kSky,         // the screen behind the menus
    kInk,         // outlines
    kCreamWhite,  // face
    kWhite,       // light edge
    kWood,        // dark edge
    kShadow,      // face when disabled; text of disabled items
    kLightGrey,   // light edge when disabled; frame of a waiting focus
    kShadow,      // dark edge when disabled
    kRing,        // focus ring
    kRed,         // hot-key underline
    kShadow,      // hot-key underline when waiting
    kInk,         // caption text
    kSky,         // input cursor; current row
    kLightSky,    // current row of a waiting list
    kInk,         // current row text, focused input text
    kLineBrown,   // other rows, unfocused input text
    kShadow,      // text when disabled
};

uint32_t Px(int index) { return PalettePixel(index); }

// Rounded rectangle outline `t` pixels broad, inwards from the bounds.
void Ring(int x1, int y1, int x2, int y2, int radius, int t, uint32_t pixel) {
    screen->pen = pixel;
    for (int i = 0; i < t && x1 + i < x2 - i && y1 + i < y2 - i; ++i) {
        int r = std::max(0, radius - i);
        if (r > 0) {
            screen->RoundRect(x1 + i, y1 + i, x2 - i, y2 - i, r);
            // Concentric arcs one pixel apart leave gaps on the diagonal.
            if (r > 1) screen->RoundRect(x1 + i, y1 + i, x2 - i, y2 - i, r - 1);
        } else {
            screen->FrameRect(x1 + i, y1 + i, x2 - i, y2 - i);
        }
    }
}

void FillRounded(int x1, int y1, int x2, int y2, int radius, uint32_t pixel) {
    if (x1 > x2 || y1 > y2) return;
    radius = std::min(radius, std::min(x2 - x1, y2 - y1) / 2);
    screen->pen = pixel;
    if (radius > 0) screen->FillRoundRect(x1, y1, x2, y2, radius);
    else FillPixels(x1, y1, x2, y2, pixel);
}

int Corner(int x1, int y1, int x2, int y2, uint32_t s) {
    int r = (s & Rounded) ? ScaleToScreen(10) : ScaleToScreen(4);
    return std::max(0, std::min(r, std::min(x2 - x1, y2 - y1) / 2));
}

int Line() { return std::max(1, screenWidth / 400); }

}  // namespace

int TPictureBookTheme::RingWidth() { return std::max(3, ScaleToScreen(3)); }

int TPictureBookTheme::RoleIndex(int role) const {
    return role >= 0 && role < kColorRoleCount ? kRoles[role] : 0;
}

// The waiting dialog is dimmed by the veil, not by greyer faces: only a
// disabled control looks disabled.
void TPictureBookTheme::Box(int x1, int y1, int x2, int y2, int, uint32_t s) const {
    if (!screen) return;
    bool on = (s & Enabled) != 0;
    int r = Corner(x1, y1, x2, y2, s);
    int line = Line();
    if ((s & Sunken) && !(s & Pressed)) {
        // A well (lists, input lines) or a group frame.
        if (!(s & NoFill)) FillRounded(x1, y1, x2, y2, r, Px((s & DarkFace) ? kWhite : kCreamWhite));
        Ring(x1, y1, x2, y2, r, line + 1, Px(on ? kLightWood : kLightGrey));
    } else if (s & Outlined) {
        // A button: a face with an ink edge and a lip that goes when pressed.
        int lip = (s & Pressed) || !on ? 0 : std::max(2, ScaleToScreen(3));
        if (!(s & NoFill)) {
            if (lip) FillRounded(x1, y1, x2, y2, r, Px(kWood));
            uint32_t face = !on ? kLightGrey : (s & Pressed) ? kButtonPressed : (s & DarkFace) ? kWhite : kButtonFace;
            FillRounded(x1, y1, x2, y2 - lip, r, Px(face));
        }
        Ring(x1, y1, x2, y2, r, line, Px(on ? kInk : kShadow));
    } else {
        if (!(s & NoFill)) FillRounded(x1, y1, x2, y2, r, Px(!on ? kLightGrey : (s & DarkFace) ? kWhite : kCreamWhite));
        Ring(x1, y1, x2, y2, r, line, Px(on ? kWood : kShadow));
    }
    screen->MarkChanged(x1, y1, x2, y2);
}

// A cream sheet in a wooden frame, lifted off the screen by a soft shadow
// that stays inside the bounds (the screen under them is saved and restored).
void TPictureBookTheme::Panel(int x1, int y1, int x2, int y2, int, uint32_t s) const {
    if (!screen) return;
    int sh = std::max(3, ScaleToScreen(4));
    int R = ScaleToScreen(14);
    if (x2 - x1 < 4 * sh || y2 - y1 < 4 * sh) {
        Box(x1, y1, x2, y2, 0, s);
        return;
    }
    int px2 = x2 - sh, py2 = y2 - sh;
    // Only the shadow's strips right and below the sheet are filled: a full
    // fill each would double the cost of a full-screen redraw.
    FillRounded(px2 - R, y1 + sh, x2, y2, R, Px(kLightGrey));
    FillRounded(x1 + sh, py2 - R, x2, y2, R, Px(kLightGrey));
    FillRounded(px2 - R, y1 + sh, x2 - sh / 2, y2 - sh / 2, R, Px(kShadow));
    FillRounded(x1 + sh, py2 - R, x2 - sh / 2, y2 - sh / 2, R, Px(kShadow));
    int border = std::max(3, ScaleToScreen(4));
    Ring(x1, y1, px2, py2, R, border + 1, Px(kLightWood));
    FillRounded(x1 + border, y1 + border, px2 - border, py2 - border, std::max(0, R - border), Px(kCreamWhite));
    Ring(x1, y1, px2, py2, R, Line(), Px(kDarkWood));
    screen->MarkChanged(x1, y1, x2, y2);
}

void TPictureBookTheme::FocusOutline(int x1, int y1, int x2, int y2, int radius) const {
    if (!screen) return;
    int t = RingWidth();
    if (screen->pen == RolePixel(kRoleFocus)) {
        // Yellow between two ink edges: seen on cream and on sky alike.
        Ring(x1, y1, x2, y2, radius, t + 2, Px(kInk));
        Ring(x1 + 1, y1 + 1, x2 - 1, y2 - 1, std::max(0, radius - 1), t, Px(kRing));
    } else {
        Ring(x1, y1, x2, y2, radius, t + 2, screen->pen);
    }
}

void TPictureBookTheme::FocusCircle(int cx, int cy, int r) const {
    if (!screen || r <= 0) return;
    int t = RingWidth();
    bool focus = screen->pen == RolePixel(kRoleFocus);
    uint32_t fill = screen->pen;
    for (int i = 0; i < t + 2 && r - i > 0; ++i) {
        screen->pen = focus && (i == 0 || i == t + 1) ? Px(kInk) : (focus ? Px(kRing) : fill);
        screen->Ellipse(cx, cy, r - i, r - i);
        if (r - i > 1) screen->Ellipse(cx, cy, r - i - 1, r - i);
    }
    screen->pen = fill;
}

void TPictureBookTheme::RadioFocus(const TRect& m) const {
    int cx = (m.x1 + m.x2) / 2, cy = (m.y1 + m.y2) / 2;
    int r = (m.x2 - m.x1) / 2 + RingWidth() + 2;
    FocusCircle(cx, cy, r);
}

void TPictureBookTheme::HotLetter(int x, int y, const char* letter, uint32_t plain, uint32_t hot) const {
    screen->pen = plain;
    screen->DrawText(x, y, letter);
    if (hot == plain) return;
    int h = screen->LineSkip();
    int top = screen->vAlign == kAlignBottom ? y - h + 1 : screen->vAlign == kAlignMiddle ? y - (h - 1) / 2 + 1 : y;
    int base = top + screen->Ascent();
    int w = screen->TextWidth(letter);
    int t = std::max(2, ScaleToScreen(2));
    FillArea(x, base + 1, x + w - 1, base + t, hot);
    screen->pen = plain;
}

void TPictureBookTheme::CheckMark(int x1, int y1, int x2, int y2, int t, bool checked, uint32_t s) const {
    bool on = (s & Enabled) != 0;
    int r = std::max(1, (x2 - x1) / 6);
    FillRounded(x1, y1, x2, y2, r, Px(on ? kWhite : kLightGrey));
    Ring(x1, y1, x2, y2, r, std::max(2, t), Px(on ? kInk : kShadow));
    if (checked) {
        // A broad tick from the left middle down and up to the top right.
        int w = x2 - x1, h = y2 - y1;
        int ax = x1 + w / 5, ay = y1 + h / 2;
        int bx = x1 + w * 2 / 5, by = y2 - h / 4;
        int cx = x2 - w / 6, cy = y1 + h / 5;
        screen->pen = Px(on ? kInk : kShadow);
        for (int i = -t / 2 - 1; i <= t / 2; ++i) {
            screen->Line(ax, ay + i, bx, by + i);
            screen->Line(bx, by + i, cx, cy + i);
        }
    }
    screen->MarkChanged(x1, y1, x2, y2);
}

void TPictureBookTheme::RadioMark(int x1, int y1, int x2, int y2, int t, bool checked, uint32_t s) const {
    bool on = (s & Enabled) != 0;
    int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, r = (x2 - x1) / 2;
    screen->pen = Px(on ? kInk : kShadow);
    screen->FillEllipse(cx, cy, r, r);
    int inner = std::max(1, r - std::max(2, t));
    screen->pen = Px(on ? kWhite : kLightGrey);
    screen->FillEllipse(cx, cy, inner, inner);
    if (checked) {
        screen->pen = Px(on ? kBlue : kShadow);
        int dot = std::max(2, inner - std::max(2, t));
        screen->FillEllipse(cx, cy, dot, dot);
    }
    screen->MarkChanged(x1, y1, x2, y2);
}

uint32_t TPictureBookTheme::WellPixel() const { return Px(kWhite); }

// Darkens what lies under a dialog by a third towards the ink colour.
void TPictureBookTheme::Veil(int x1, int y1, int x2, int y2) const {
    if (!screen || !screen->surface) return;
    const TRect& c = screen->clip;
    x1 = std::max(x1, c.x1);
    y1 = std::max(y1, c.y1);
    x2 = std::min(x2, c.x2);
    y2 = std::min(y2, c.y2);
    if (x1 > x2 || y1 > y2) return;
    SDL_Surface* surf = screen->surface;
    SDL_PixelFormat* f = surf->format;
    int bpp = f->BytesPerPixel;
    if (bpp < 2) return;   // a palette has no in-between colours
    // Each channel straight from the pixel's bits: a call per pixel to
    // unpack and pack would make the veil the slowest part of a dialog.
    const uint32_t masks[3] = {f->Rmask, f->Gmask, f->Bmask};
    const uint8_t shifts[3] = {f->Rshift, f->Gshift, f->Bshift};
    const uint8_t losses[3] = {f->Rloss, f->Gloss, f->Bloss};
    const uint32_t ink[3] = {0x2b, 0x1d, 0x14};
    uint32_t inkPart[3];
    for (int k = 0; k < 3; ++k) inkPart[k] = ink[k] >> losses[k];
    auto veil = [&](uint32_t v) {
        uint32_t out = v & ~(masks[0] | masks[1] | masks[2]);
        for (int k = 0; k < 3; ++k) {
            uint32_t c = (v & masks[k]) >> shifts[k];
            c = (c * 2 + inkPart[k]) / 3;
            out |= (c << shifts[k]) & masks[k];
        }
        return out;
    };
    screen->Lock();
    for (int y = y1; y <= y2; ++y) {
        uint8_t* row = static_cast<uint8_t*>(surf->pixels) + (y + screen->originY) * surf->pitch;
        if (bpp == 2) {
            uint16_t* p = reinterpret_cast<uint16_t*>(row) + x1 + screen->originX;
            for (int x = x1; x <= x2; ++x, ++p) *p = static_cast<uint16_t>(veil(*p));
        } else if (bpp == 4) {
            uint32_t* p = reinterpret_cast<uint32_t*>(row) + x1 + screen->originX;
            for (int x = x1; x <= x2; ++x, ++p) *p = veil(*p);
        } else {
            uint8_t* p = row + (x1 + screen->originX) * 3;
            for (int x = x1; x <= x2; ++x, p += 3) {
                uint32_t v = veil(static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)));
                p[0] = static_cast<uint8_t>(v);
                p[1] = static_cast<uint8_t>(v >> 8);
                p[2] = static_cast<uint8_t>(v >> 16);
            }
        }
    }
    screen->Unlock();
    screen->MarkChanged(x1, y1, x2, y2);
}

// A waiting dialog is dimmed by its veil; only disabled controls grey.
bool TPictureBookTheme::Lit(uint32_t s) const { return (s & Enabled) != 0; }

// The current line on a sky band, like the current row of a list.
void TPictureBookTheme::MenuLineRoles(uint32_t s, int* bar, int* caption) const {
    *bar = (s & Focused) ? kRoleCursor : kRoleFace;
    *caption = (s & Enabled) ? kRoleBlack : kRoleFaceOff;
}
