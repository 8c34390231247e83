/*
 * Turns key and mouse events into a pressed look and a posted command, and paints the captioned,
 * picture and round variants. TButton::HandleEvent drives the Pressed bit, and a release that
 * still counts goes to Activate, which posts the command. The Draw methods read the same bit to
 * shift or swap what they paint. Picture buttons also record whether their surfaces are theirs to
 * free, and lay the greying over the finished picture.
 */
#include "ui/button.h"

#include <cmath>
#include <cstring>

#include "core/display.h"
#include "core/event.h"
#include "platform/joinfile.h"
#include "ui/theme.h"

TButton::TButton(int ax1, int ay1, int ax2, int ay2, int hk, int cmd, uint32_t opts)
    : TView(ax1, ay1, ax2, ay2, opts), hotKey(hk), command(cmd) {
    kind = kKindButton;
}

void TButton::Activate() {
    state &= ~Hover;
    if (command != 0) PostCommand(command);
}

void TButton::HandleEvent(TEvent* e) {
    TView::HandleEvent(e);
    if (!Has(Active | Enabled)) return;
    // Return works for a focused button, the hot key also without the focus.
    bool ours = (e->keyCode == SDLK_RETURN && (state & Focused)) || MatchesHotKey(e, hotKey);
    bool press = (e->keyFlags & kKeyDown) || ((options & AutoRepeat) && (e->keyFlags & kKeyRepeat));
    // The Pressed test makes a held key count once, as later repeats find the bit set. Under
    // AutoRepeat a key repeat may start a press, but it does not activate.
    if (press && ours && !(state & Pressed)) {
        if (!(state & Focused)) Select();
        SetState(Pressed, true);
    } else if ((e->keyFlags & kKeyUp) && ours && (state & Pressed)) {
        SetState(Pressed, false);
        Activate();
    }
    // The rest is mouse tracking, which needs the focus; a hot key has been served by now.
    if (!(state & Focused)) return;
    if (state & Hover) {
        if (e->mouseFlags & kMouseLeftPressed) {
            SetState(Pressed, true);
        } else if ((state & Pressed) && (e->mouseFlags & kMouseLeftReleased)) {
            SetState(Pressed, false);
            Activate();
        } else if ((options & AutoRepeat) && (state & Pressed) && (e->mouseFlags & kMouseLeftRepeat)) {
            // Activate clears Hover, so Hover has to be set again before the next event. Otherwise
            // a button still held falls into the branch below and is released without a command.
            Activate();
        }
    } else if ((e->mouseFlags & kMouseLeftHeld) && (state & Pressed)) {
        SetState(Pressed, false);   // dragged off: cancelled
    }
}

TTextButton::TTextButton(int ax1, int ay1, int ax2, int ay2, const char* t, int hk, int cmd, uint32_t opts)
    : TButton(ax1, ay1, ax2, ay2, hk, cmd, opts), text(t ? t : "") {
    kind = kKindTextButton;
    // The -1 passes through the base constructor unchanged and is resolved here, where the caption
    // is already stored.
    if (hotKey == -1) hotKey = HotKeyOf(text.c_str());
    state |= Rounded;
}


void TTextButton::Draw() {
    TView::Draw();
    // Without a font the face painted above stays, just without its caption.
    if (!UseFont()) return;
    int d = (state & Pressed) ? 1 : 0;
    screen->pen = RolePixel(kRoleBlack);
    int x = CaptionAnchor();
    DrawCaption(this, x + d, (y1 + y2) / 2 + d, text.c_str());
}

// Sets the pen for a disabled view only; otherwise it draws with whatever pen the caller left, so
// one must be set first. The frame sits 5 pixels in and moves by the same d as a pressed caption
// or picture, which keeps the two aligned.
void DrawButtonFrame(TView* v) {
    if (!(v->state & Enabled)) screen->pen = RolePixel(kRoleFaceOff);
    int d = (v->state & Pressed) ? 1 : 0;
    Theme().FocusOutline(v->x1 + 5 + d, v->y1 + 5 + d, v->x2 - 5 + d, v->y2 - 5 + d,
                         (v->state & Rounded) ? ScaleToScreen(10) : 0);
}

void TTextButton::DrawFocusFrame() { DrawButtonFrame(this); }

// Writes straight into the surface's pixel memory, after cutting the area to the clip. With x1 =
// 10, x2 = 50 and bevel 2 the columns run from 13 to 47 before clipping.
void DrawGreying(int x1, int y1, int x2, int y2, int bevel) {
    if (!screen || !screen->surface) return;
    int ax = x1 + bevel + 1, bx = x2 - bevel - 1;
    int ay = y1 + bevel + 1, by = y2 - bevel - 1;
    const TRect& c = screen->clip;
    if (ax < c.x1) ax = c.x1;
    if (ay < c.y1) ay = c.y1;
    if (bx > c.x2) bx = c.x2;
    if (by > c.y2) by = c.y2;
    if (ax > bx || ay > by) return;
    SDL_Surface* s = screen->surface;
    int bpp = s->format->BytesPerPixel;
    screen->Lock();
    for (int y = ay; y <= by; ++y) {
        // The origin is added after clipping, so rows here and columns below are tested again
        // against the surface itself. Without that a raw write could land outside its memory.
        int sy = y + screen->originY;
        if (sy < 0 || sy >= s->h) continue;
        Uint8* row = static_cast<Uint8*>(s->pixels) + sy * s->pitch;
        // Moves the start to the first column where x + y is odd. With ax = 10, row 4 starts at 11
        // and row 5 at 10, which gives the checkerboard.
        for (int x = ax + ((ax + y + 1) & 1); x <= bx; x += 2) {
            int sx = x + screen->originX;
            if (sx < 0 || sx >= s->w) continue;
            memset(row + sx * bpp, 0, bpp);   // pixel value 0 is black
        }
    }
    screen->Unlock();
    screen->MarkChanged(ax, ay, bx, by);
}

TImageButton::TImageButton(int ax1, int ay1, int ax2, int ay2, SDL_Surface* img, int hk, int cmd,
                           uint32_t opts)
    : TButton(ax1, ay1, ax2, ay2, hk, cmd, opts) {
    kind = kKindImageButton;
    state |= Rounded;
    SetImage(img, false);
}

TImageButton::TImageButton(int ax1, int ay1, int ax2, int ay2, TJoinFile* archive, int group, int number,
                           int hk, int cmd, uint32_t opts)
    : TImageButton(ax1, ay1, ax2, ay2, nullptr, hk, cmd, opts) {
    // The delegated constructor left image null, so SetImage has nothing to free here. The group
    // number is cut to 16 bits.
    SetImage(LoadImage(archive, static_cast<uint16_t>(group), number), true);
}

TImageButton::TImageButton(int ax1, int ay1, int ax2, int ay2, int group, int number, int hk, int cmd,
                           uint32_t opts)
    : TImageButton(ax1, ay1, ax2, ay2, nullptr, group, number, hk, cmd, opts) {}

TImageButton::~TImageButton() {
    if (ownsImage && image) SDL_FreeSurface(image);
}

void TImageButton::SetImage(SDL_Surface* img, bool owned) {
    // Passing the picture already held must not free it, since it stays in use; such a call merely
    // changes who owns it.
    if (ownsImage && image && image != img) SDL_FreeSurface(image);
    image = img;
    ownsImage = owned ? 1 : 0;
    if (image && !(options & Opaque) && screen) screen->SetColourKey(image, kKeyTopLeft);
}

void TImageButton::Draw() {
    if (!(options & NoFrame)) TView::Draw();
    int d = (state & Pressed) ? 1 : 0;
    // The + 1 rounds the centre up when the width is even: columns 10 to 13 give 12, not 11.
    if (image) screen->BlitCentered((x1 + x2 + 1) / 2 + d, (y1 + y2 + 1) / 2 + d, image);
    // Greying comes last, so that it covers the picture, and shifts with it when pressed.
    if (!(options & (NoFrame | NoGreying)) && !Theme().Lit(state))
        DrawGreying(x1 + d, y1 + d, x2 + d, y2 + d, bevel);
}

void TImageButton::DrawFocusFrame() { DrawButtonFrame(this); }

static void KeyImage(SDL_Surface* s, uint32_t options) {
    if (s && !(options & Opaque) && screen) screen->SetColourKey(s, kKeyTopLeft);
}

// The base gets a null picture and therefore owns nothing. The four surfaces stay the caller's,
// because ownsImages keeps its 0.
TImage4Button::TImage4Button(int ax1, int ay1, int ax2, int ay2, SDL_Surface* normal, SDL_Surface* pressed,
                             SDL_Surface* focused, SDL_Surface* disabled, int hk, int cmd, uint32_t opts)
    : TImageButton(ax1, ay1, ax2, ay2, static_cast<SDL_Surface*>(nullptr), hk, cmd, opts) {
    normalImage = normal;
    pressedImage = pressed;
    focusedImage = focused;
    disabledImage = disabled;
    image = normalImage;
    for (SDL_Surface* s : {normal, pressed, focused, disabled}) KeyImage(s, options);
}

// Builds the button without pictures first, then loads them and takes ownership. A picture that is
// absent stays null, and Draw has a fallback for it.
TImage4Button::TImage4Button(int ax1, int ay1, int ax2, int ay2, TJoinFile* archive, int group, int normalNumber,
                             int pressedNumber, int focusedNumber, int disabledNumber, int hk, int cmd,
                             uint32_t opts)
    : TImage4Button(ax1, ay1, ax2, ay2, nullptr, nullptr, nullptr, nullptr, hk, cmd, opts) {
    auto load = [&](int n) -> SDL_Surface* {
        if (n < 0) return nullptr;
        SDL_Surface* s = LoadImage(archive, static_cast<uint16_t>(group), n);
        KeyImage(s, options);
        return s;
    };
    normalImage = load(normalNumber);
    pressedImage = load(pressedNumber);
    focusedImage = load(focusedNumber);
    disabledImage = load(disabledNumber);
    image = normalImage;
    ownsImages = 1;
}

TImage4Button::~TImage4Button() {
    if (ownsImages) {
        for (SDL_Surface* s : {normalImage, pressedImage, focusedImage, disabledImage})
            if (s) SDL_FreeSurface(s);
    }
    image = nullptr;   // one of the four, never owned by the base
}

// Paints no face of its own: the normal picture goes down first and the others are laid over it,
// so it shows through their keyed pixels. Pressed wins over Focused.
void TImage4Button::Draw() {
    if (!screen) return;
    int cx = (x1 + x2 + 1) / 2, cy = (y1 + y2 + 1) / 2;
    int d = 0;
    if (normalImage) screen->BlitCentered(cx, cy, normalImage);
    if (state & Pressed) {
        if (pressedImage) {
            screen->BlitCentered(cx, cy, pressedImage);
        } else {
            // Without a pressed picture the normal one is drawn again, one pixel right and down. d
            // carries that shift to the greying.
            d = 1;
            if (normalImage) screen->BlitCentered(cx + 1, cy + 1, normalImage);
        }
    } else if (state & Focused) {
        if (focusedImage) {
            screen->BlitCentered(cx, cy, focusedImage);
        } else {
            // DrawFocusFrame is empty in this class, so the focus has to be shown here, with its
            // own pen.
            screen->pen = RolePixel(Has(Active | Enabled) ? kRoleFocus : kRoleLightOff);
            Theme().FocusOutline(x1 + 5, y1 + 5, x2 - 5, y2 - 5, (state & Rounded) ? ScaleToScreen(10) : 0);
        }
    }
    if (!(options & (NoFrame | NoGreying)) && !Theme().Lit(state)) {
        if (disabledImage) screen->BlitCentered(cx + d, cy + d, disabledImage);
        else DrawGreying(x1 + d, y1 + d, x2 + d, y2 + d, bevel);
    }
}

TCloseButton::TCloseButton(int ax1, int ay1, int ax2, int ay2, int hk, int cmd, uint32_t opts)
    : TButton(ax1, ay1, ax2, ay2, hk, cmd, opts) {
    kind = kKindCloseButton;
    state |= Rounded;
    state &= ~Outlined;
}

// Builds the bevel from nine overlapping discs instead of the theme's box. The order of the table
// matters: light discs are shifted left and up, dark ones right and down, and the centred face
// disc comes last, leaving only their rims visible.
void TCloseButton::Draw() {
    if (!screen) return;
    int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, r = (y2 - y1) / 2, b = bevel;
    bool on = Has(Active | Enabled);
    uint32_t face = RolePixel(on ? kRoleFace : kRoleFaceOff);
    uint32_t light = RolePixel(on ? kRoleLight : kRoleLightOff);
    uint32_t dark = RolePixel(on ? kRoleDark : kRoleDarkOff);
    if (on && (state & Pressed)) std::swap(light, dark);
    struct Disc {
        int dx, dy;
        uint32_t colour;
    } discs[] = {{-b, b, face},  {b, -b, face},  {-b, 0, light}, {b, b, dark}, {b, 0, dark},
                 {0, b, dark},   {-b, -b, light}, {0, -b, light}, {0, 0, face}};
    for (const Disc& dc : discs) {
        screen->pen = dc.colour;
        screen->FillEllipse(cx + dc.dx, cy + dc.dy, r, r);
    }
    // The gap along one axis between the square's corner and the circle on its diagonal. For r =
    // 20 it is 20 - 14 = 6, so with the margin of 4 the cross starts 10 pixels in.
    int d = r - static_cast<int>(std::lround(r / std::sqrt(2.0)));
    int a1 = x1 + 4 + d, a2 = x2 - 4 - d, c1 = y1 + 4 + d, c2 = y2 - 4 - d;
    screen->pen = RolePixel(kRoleBlack);
    screen->Line(a1, c1, a2, c2);
    // A second stroke one pixel beside the first thickens each arm of the cross.
    screen->Line(a1 + 1, c1, a2, c2 - 1);
    screen->Line(a1, c2, a2, c1);
    screen->Line(a1 + 1, c2, a2, c1 + 1);
}

// Uses the pen as the caller left it. The radius comes from the width, while Draw takes it from
// the height, so the two agree only for a square button.
void TCloseButton::DrawFocusFrame() {
    int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    Theme().FocusCircle(cx, cy, (x2 - x1) / 2 - bevel);
}
