/*
 * Implements the behaviour that views share, from focus to captions. A mouse event first updates
 * Hover and may then lead to Select, which moves the focus within one group; SetState changes the
 * bits and calls Redraw, which draws the control and its focus mark through the current theme.
 * Colour roles become pixels through a cached palette lookup. Font, pen and text anchors travel
 * through the global screen, so they must be set before a caption is drawn. The drawing lock holds
 * back Redraw but not the state changes.
 */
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
#include "ui/classictheme.h"
#include "ui/theme.h"

namespace {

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
    // The value goes into the classic theme's table whatever theme is in use; a role out of range
    // is ignored, and an index of 300 is stored as 44.
    if (role >= 0 && role < kColorRoleCount) TClassicTheme::roles[role] = paletteIndex & 0xFF;
}

int ColorRoleIndex(int role) { return Theme().RoleIndex(role); }

uint32_t PalettePixel(int index) {
    index &= 0xFF;
    if (!screen || !screen->surface || screen->palettised) return static_cast<uint32_t>(index);
    const SDL_PixelFormat* f = screen->surface->format;
    // The masks are compared too, since a new format can lie at the address of an old one. A
    // difference drops the whole cache.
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
    // Comparing the stored colour finds palette changes entry by entry, so no one has to report
    // them.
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
void FillPixels(int x1, int y1, int x2, int y2, uint32_t pixel) {
    if (screen->palettised || pixel == 0 || pixel > 31) {
        screen->FillRect(x1, y1, x2, y2, pixel);
        return;
    }
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const TRect& c = screen->clip;
    // SDL_FillRect does not know the screen's own clip, so the corners are trimmed here, before
    // the origin is added.
    if (x1 < c.x1) x1 = c.x1;
    if (y1 < c.y1) y1 = c.y1;
    if (x2 > c.x2) x2 = c.x2;
    if (y2 > c.y2) y2 = c.y2;
    // Nothing is left inside the clip; going on could turn a negative width into a huge unsigned
    // one.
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

void DrawBevelBox(int x1, int y1, int x2, int y2, int w, uint32_t s) { Theme().Box(x1, y1, x2, y2, w, s); }

TView::TView(int ax1, int ay1, int ax2, int ay2, uint32_t opts)
    : x1(ax1), y1(ay1), x2(ax2), y2(ay2), options(opts) {
    if (screen) font = screen->font;
}

TView::~TView() {
    // Views normally die with their group; one destroyed alone leaves it.
    if (owner && owner->IndexOf(this) >= 0) {
        if (TViewList* list = dynamic_cast<TViewList*>(owner)) {
            // Otherwise the group would keep pointing at a destroyed view.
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
    Theme().FocusOutline(x1, y1, x2, y2, (state & Rounded) ? ScaleToScreen(16) : 0);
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
    // Redraw has already drawn the outermost ring, so the insets start at 1: a broad of 4 adds
    // rings 1, 2 and 3 pixels in. DrawFocusFrame reads the bounds, which are therefore moved for
    // each ring, and on a small control the loop ends before they cross.
    for (int i = 1; i < broad && v->x1 + 1 < v->x2 - 1 && v->y1 + 1 < v->y2 - 1; ++i) {
        v->x1 = keep[0] + i;
        v->y1 = keep[1] + i;
        v->x2 = keep[2] - i;
        v->y2 = keep[3] - i;
        v->DrawFocusFrame();
    }
    // Mouse tests and the next draw use these bounds, so they must come back unchanged.
    v->x1 = keep[0];
    v->y1 = keep[1];
    v->x2 = keep[2];
    v->y2 = keep[3];
}

}  // namespace

void TView::Redraw() {
    if (lockCount > 0 || !(state & Visible) || !screen) return;
    const TTheme& theme = Theme();
    // A broad mark lies over the control's own drawing: erased first.
    bool eraseFirst = theme.ErasesFocusFirst();
    if (eraseFirst && (state & Framed) && !(state & Focused)) {
        screen->pen = FaceColor();
        DrawFocusFrame();
    }
    Draw();
    // With a theme that does not erase first, a framed view without the focus gets its mark drawn
    // in the face colour here, which wipes an old one.
    if ((state & Framed) && (!eraseFirst || (state & Focused))) {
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

// Every bit of the mask is needed: kInitialState 0x812F contains all of 0x2F, so a new view
// qualifies until one of them is cleared.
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
    return RolePixel(Theme().Lit(v->state) ? kRoleFace : kRoleFaceOff);
}

void TView::Select() {
    TGroup* g = Group();
    if (!g || g->current == this || !CanFocus()) return;
    TView* old = g->current;
    // The group's current view is changed before either redraw, and the old mark is cleared before
    // the new one is drawn. This moves the focus in one group only; the groups above keep their
    // current child.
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
    // A width of 41 centred on 60 starts at 40. The right anchor adds 2, so that a caller passing
    // x2 - 1 gets the last pixel on x2: x = 100 and a width of 41 cover 61..101.
    if (align == kAlignCenter) x -= (W - 1) / 2;
    else if (align == kAlignRight) x += 2 - W;
    // The pieces are drawn one after another from the left, each moving x on by its width.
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
            Theme().HotLetter(x, y, letter, plain, hot);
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
        // Each '~' flips the state: "Es~c~i" gives a plain Es, a lit c and a plain i, while
        // "~Esci" starts with an empty piece, then lights E and draws sci plainly.
        highlighted = !highlighted;
    }
    // The caller gets back the pen and anchor it had set.
    screen->pen = plain;
    screen->hAlign = align;
}

int HotKeyOf(const char* text) {
    if (!text) return 0;
    const char* m = strchr(text, '~');
    if (!m || !m[1]) return 0;
    // Through unsigned char a byte above 127 stays positive; MatchesHotKey would refuse a negative
    // key.
    int c = static_cast<unsigned char>(m[1]);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return c;
}

bool MatchesHotKey(const TEvent* e, int hotKey) {
    if (hotKey <= 0) return false;   // no hot key never matches an empty key
    if (hotKey >= 'A' && hotKey <= 'Z') hotKey += 'a' - 'A';
    // The key was lower-cased just above, so a caller may pass 'S' or 's'.
    if (hotKey >= 'a' && hotKey <= 'z') return e->keySym == static_cast<uint32_t>(hotKey);
    return e->keyCode == static_cast<uint32_t>(hotKey);
}
