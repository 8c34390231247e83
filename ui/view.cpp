#include "ui/view.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/display.h"
#include "core/event.h"
#include "platform/font.h"
#include "ui/dialog.h"
#include "ui/group.h"

namespace {

int roles[kColorRoleCount] = {0, 22, 0, 3, 15, 2, 2, 3, 1, 4, 15, 3, 0, 7, 11, 15, 3, 2};

// Mapped pixel of every palette entry, with the colour and the screen format
// it was mapped for, so that a palette or screen change remaps it.
struct CachedPixel {
    bool valid = false;
    uint8_t r = 0, g = 0, b = 0;
    uint32_t pixel = 0;
};
CachedPixel cache[256];
const SDL_PixelFormat* cachedFormat = nullptr;
uint32_t cachedMasks[3] = {};

int lockCount = 0;

}  // namespace

void SetColorRole(int role, int paletteIndex) {
    if (role >= 0 && role < kColorRoleCount) roles[role] = paletteIndex & 0xFF;
}

int ColorRoleIndex(int role) {
    return role >= 0 && role < kColorRoleCount ? roles[role] : 0;
}

uint32_t PalettePixel(int index) {
    index &= 0xFF;
    if (!screen || !screen->surface || screen->palettised) return static_cast<uint32_t>(index);
    const SDL_PixelFormat* f = screen->surface->format;
    if (f != cachedFormat || f->Rmask != cachedMasks[0] || f->Gmask != cachedMasks[1] ||
        f->Bmask != cachedMasks[2]) {
        for (CachedPixel& c : cache) c.valid = false;
        cachedFormat = f;
        cachedMasks[0] = f->Rmask;
        cachedMasks[1] = f->Gmask;
        cachedMasks[2] = f->Bmask;
    }
    const uint8_t* p = palette + index * 4;
    CachedPixel& c = cache[index];
    if (!c.valid || c.r != p[0] || c.g != p[1] || c.b != p[2]) {
        c.r = p[0];
        c.g = p[1];
        c.b = p[2];
        c.pixel = screen->MapRGB(c.r, c.g, c.b);
        c.valid = true;
    }
    return c.pixel;
}

uint32_t RolePixel(int role) { return PalettePixel(ColorRoleIndex(role)); }

void LockDrawing() { ++lockCount; }

void UnlockDrawing() {
    if (lockCount > 0) --lockCount;
}

int DrawingLockCount() { return lockCount; }

// FillRect would read pixel values 1..31 as fixed colour numbers on a
// true-colour screen; pixels of the palette go straight to the surface.
static void FillPixels(int x1, int y1, int x2, int y2, uint32_t pixel) {
    if (screen->palettised || pixel == 0 || pixel > 31) {
        screen->FillRect(x1, y1, x2, y2, pixel);
        return;
    }
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const TRect& c = screen->clip;
    if (x1 < c.x1) x1 = c.x1;
    if (y1 < c.y1) y1 = c.y1;
    if (x2 > c.x2) x2 = c.x2;
    if (y2 > c.y2) y2 = c.y2;
    if (x1 > x2 || y1 > y2) return;
    SDL_Rect r;
    r.x = static_cast<Sint16>(x1 + screen->originX);
    r.y = static_cast<Sint16>(y1 + screen->originY);
    r.w = static_cast<Uint16>(x2 - x1 + 1);
    r.h = static_cast<Uint16>(y2 - y1 + 1);
    SDL_FillRect(screen->surface, &r, pixel);
}

void FillArea(int x1, int y1, int x2, int y2, uint32_t pixel) {
    if (!screen) return;
    FillPixels(x1, y1, x2, y2, pixel);
    screen->MarkChanged(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

static void HLine(int x1, int x2, int y, uint32_t pixel) {
    if (x1 <= x2) FillPixels(x1, y, x2, y, pixel);
}

static void VLine(int x, int y1, int y2, uint32_t pixel) {
    if (y1 <= y2) FillPixels(x, y1, x, y2, pixel);
}

void DrawBevelBox(int x1, int y1, int x2, int y2, int w, uint32_t s) {
    if (!screen) return;
    if (s & Pressed) s |= Sunken;
    bool on = (s & (Active | Enabled)) == (Active | Enabled);
    int faceRole = on ? kRoleFace : kRoleFaceOff;
    int light = on ? kRoleLight : kRoleLightOff;
    int dark = on ? kRoleDark : kRoleDarkOff;
    if (s & Sunken) std::swap(light, dark);
    uint32_t plainFace = RolePixel(faceRole);
    uint32_t face = (s & DarkFace) ? RolePixel(kRoleBlack) : plainFace;
    uint32_t lightPx = RolePixel(light), darkPx = RolePixel(dark);
    uint32_t outline = RolePixel(kRoleOutline);

    if (!(s & Rounded)) {
        int o = (s & Outlined) ? 1 : 0;
        if (!(s & NoFill)) FillPixels(x1 + w, y1 + w, x2 - w, y2 - w, face);
        for (int r = o; r < o + w; ++r) {
            HLine(x1 + r, x2 - r - 1, y1 + r, lightPx);
            VLine(x1 + r, y1 + r + 1, y2 - r - 1, lightPx);
            HLine(x1 + r + 1, x2 - r, y2 - r, darkPx);
            VLine(x2 - r, y1 + r + 1, y2 - r - 1, darkPx);
            FillPixels(x2 - r, y1 + r, x2 - r, y1 + r, plainFace);
            FillPixels(x1 + r, y2 - r, x1 + r, y2 - r, plainFace);
        }
        if (s & Outlined) {
            screen->pen = outline;
            screen->FrameRect(x1, y1, x2, y2);
        }
        screen->MarkChanged(x1, y1, x2, y2);
        return;
    }

    int R = ScaleToScreen(12), Q = ScaleToScreen(10);
    // A box smaller than its corners is drawn with corners that fit.
    int half = std::min(x2 - x1, y2 - y1) / 2;
    if (R > half) {
        Q = Q * half / (R > 0 ? R : 1);
        R = half;
    }
    int mx = (x1 + x2) / 2;
    int t = R - Q;   // ring thickness
    if (!(s & NoFill)) {
        screen->pen = face;
        screen->FillRoundRect(x1, y1, x2, y2, R);
    }
    if (R > 0) {
        screen->pen = lightPx;
        screen->FillQuarter(x1 + R, y1 + R, R, R, -1, -1);
        screen->FillQuarter(x1 + R, y2 - R, R, R, -1, 1);
        screen->pen = face;
        if (Q > 0) {
            screen->FillQuarter(x1 + R, y1 + R, Q, Q, -1, -1);
            screen->FillQuarter(x1 + R, y2 - R, Q, Q, -1, 1);
        }
        screen->pen = darkPx;
        screen->FillQuarter(x2 - R, y2 - R, R, R, 1, 1);
        screen->FillQuarter(x2 - R, y1 + R, R, R, 1, -1);
        screen->pen = face;
        if (Q > 0) {
            screen->FillQuarter(x2 - R, y2 - R, Q, Q, 1, 1);
            screen->FillQuarter(x2 - R, y1 + R, Q, Q, 1, -1);
        }
    }
    if (t > 0) {
        FillPixels(x1, y1 + R, x1 + t - 1, y2 - R, lightPx);
        FillPixels(x2 - t + 1, y1 + R, x2, y2 - R, darkPx);
        FillPixels(x1 + R, y1, mx, y1 + t - 1, lightPx);
        if (x2 - R > mx) screen->GradientH(mx, y1, x2 - R, y1 + t - 1, lightPx, darkPx, 100);
        if (mx > x1 + R) screen->GradientH(x1 + R, y2 - t + 1, mx, y2, lightPx, darkPx, 100);
        FillPixels(mx, y2 - t + 1, x2 - R, y2, darkPx);
    }
    if (s & Outlined) {
        screen->pen = outline;
        screen->RoundRect(x1, y1, x2, y2, R);
    }
    screen->MarkChanged(x1, y1, x2, y2);
}

TView::TView(int ax1, int ay1, int ax2, int ay2, uint32_t opts)
    : x1(ax1), y1(ay1), x2(ax2), y2(ay2), options(opts) {
    if (screen) font = screen->font;
}

TView::~TView() {
    // Views normally die with their group; one destroyed alone leaves it.
    if (owner && owner->IndexOf(this) >= 0) {
        if (TViewList* list = dynamic_cast<TViewList*>(owner)) {
            if (list->group && list->group->current == this) list->group->current = nullptr;
        }
        owner->Unlink(this);
    }
}

TGroup* TView::Group() const {
    TViewList* list = dynamic_cast<TViewList*>(owner);
    return list ? list->group : nullptr;
}

TDialog* TView::Dialog() const {
    for (TGroup* g = Group(); g; g = g->Group())
        if (TDialog* d = dynamic_cast<TDialog*>(g)) return d;
    return nullptr;
}

bool TView::UseFont() const {
    if (!screen || !font) return false;
    screen->font = font;
    return true;
}

int TView::CaptionAnchor() const {
    screen->vAlign = kAlignMiddle;
    if (options & CenterText) {
        screen->hAlign = kAlignCenter;
        return (x1 + x2) / 2;
    }
    screen->hAlign = kAlignLeft;
    return x1 + screenWidth / 32;
}

void TView::Draw() { DrawBevelBox(x1, y1, x2, y2, bevel, state); }

void TView::DrawFocusFrame() {
    if (!screen) return;
    if (state & Rounded) screen->RoundRect(x1, y1, x2, y2, ScaleToScreen(16));
    else screen->FrameRect(x1, y1, x2, y2);
}

namespace {

// A child working a dialog with switches watches the moving focus from a
// distance: there the mark is drawn several frames broad, inwards, where
// the control's own drawing covers it again once the focus has moved on.
void DrawBroadFocus(TView* v) {
    TGroup* g = v->Group();
    if (!g || !(g->options & SwitchDialog)) return;
    const int broad = std::max(3, ScaleToScreen(4));
    const int keep[4] = {v->x1, v->y1, v->x2, v->y2};
    for (int i = 1; i < broad && v->x1 + 1 < v->x2 - 1 && v->y1 + 1 < v->y2 - 1; ++i) {
        v->x1 = keep[0] + i;
        v->y1 = keep[1] + i;
        v->x2 = keep[2] - i;
        v->y2 = keep[3] - i;
        v->DrawFocusFrame();
    }
    v->x1 = keep[0];
    v->y1 = keep[1];
    v->x2 = keep[2];
    v->y2 = keep[3];
}

}  // namespace

void TView::Redraw() {
    if (lockCount > 0 || !(state & Visible) || !screen) return;
    Draw();
    if (state & Framed) {
        if (state & Focused)
            screen->pen = RolePixel(Has(Active | Enabled) ? kRoleFocus : kRoleLightOff);
        else
            screen->pen = FaceColor();
        DrawFocusFrame();
        if ((state & Focused) && Has(Active | Enabled)) DrawBroadFocus(this);
    }
    state &= ~Dirty;
}

void TView::Activate() { state &= ~Hover; }

void TView::SetState(uint32_t mask, bool on) {
    if (on) state |= mask;
    else state &= ~mask;
    if (lockCount == 0) Redraw();
}

bool TView::CanFocus() { return (state & kFocusMask) == kFocusMask; }

void TView::HandleEvent(TEvent* e) {
    if (Contains(e->mouseX, e->mouseY)) {
        if (!(state & Hover)) {
            if (state & HoverFocus) SetState(Hover, true);
            else state |= Hover;
        }
        if (!(state & Focused) && (state & HoverFocus) && CanFocus()) Select();
    } else if (state & Hover) {
        if (state & HoverFocus) SetState(Hover, false);
        else state &= ~Hover;
    }
    if ((e->mouseFlags & kMouseLeftPressed) && (state & Hover) && !(state & Focused) && CanFocus())
        Select();
}

uint32_t TView::FaceColor() {
    const TView* v = Group();
    if (!v) v = this;
    return RolePixel(v->Has(Active | Enabled) ? kRoleFace : kRoleFaceOff);
}

void TView::Select() {
    TGroup* g = Group();
    if (!g || g->current == this || !CanFocus()) return;
    TView* old = g->current;
    g->current = this;
    if (old) old->SetState(Focused, false);
    SetState(Focused, true);
}

void SetRect(TRect* out, int x1, int y1, int x2, int y2) {
    out->x1 = x1;
    out->y1 = y1;
    out->x2 = x2;
    out->y2 = y2;
}

int CaptionWidth(const char* text) {
    if (!screen || !text) return 0;
    std::string t = text;
    t.erase(std::remove(t.begin(), t.end(), '~'), t.end());
    return screen->TextWidth(t.c_str());
}

void DrawCaption(TView* view, int x, int y, const char* text) {
    if (!screen || !text || !*text || !screen->font) return;
    int W = CaptionWidth(text);
    uint8_t align = screen->hAlign;
    if (align == kAlignCenter) x -= (W - 1) / 2;
    else if (align == kAlignRight) x += 2 - W;
    screen->hAlign = kAlignLeft;
    uint32_t plain = screen->pen;
    uint32_t hot = plain;
    if (view && (view->state & Enabled))
        hot = RolePixel((view->state & Active) ? kRoleHotKey : kRoleHotKeyOff);
    std::string t = text;   // cut into pieces in place
    bool highlighted = false;
    char* piece = &t[0];
    for (;;) {
        char* mark = strchr(piece, '~');
        if (mark) *mark = 0;
        // A highlighted piece lights its first letter only, so that both
        // "~Esci" and "Es~c~i" mark a single letter.
        if (highlighted && *piece) {
            char letter[2] = {*piece, 0};
            // The light letter alone all but vanishes on the light grey
            // face; a shadow in the caption's colour, one pixel down and
            // right, makes it readable and keeps it light.
            if (hot != plain) {
                screen->pen = plain;
                screen->DrawText(x + 1, y + 1, letter);
            }
            screen->pen = hot;
            screen->DrawText(x, y, letter);
            x += screen->TextWidth(letter);
            ++piece;
        }
        if (*piece) {
            screen->pen = plain;
            screen->DrawText(x, y, piece);
            x += screen->TextWidth(piece);
        }
        if (!mark) break;
        piece = mark + 1;
        highlighted = !highlighted;
    }
    screen->pen = plain;
    screen->hAlign = align;
}

int HotKeyOf(const char* text) {
    if (!text) return 0;
    const char* m = strchr(text, '~');
    if (!m || !m[1]) return 0;
    int c = static_cast<unsigned char>(m[1]);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return c;
}

bool MatchesHotKey(const TEvent* e, int hotKey) {
    if (hotKey <= 0) return false;   // no hot key never matches an empty key
    if (hotKey >= 'A' && hotKey <= 'Z') hotKey += 'a' - 'A';
    if (hotKey >= 'a' && hotKey <= 'z') return e->keySym == static_cast<uint32_t>(hotKey);
    return e->keyCode == static_cast<uint32_t>(hotKey);
}
