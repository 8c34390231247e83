/*
 * Paints boxes, marks and focus frames in the classic look, and maps colour roles to palette
 * entries. Box is the base: it turns the state bits into face, light and dark pixels and draws
 * either a square or a rounded bevel, and CheckMark builds on it. The focus methods set no pen and
 * use the caller's, while the marks and letters choose their own. The role table is the one piece
 * of shared data, so changing it alters what RoleIndex answers for every instance.
 */
#include "ui/classictheme.h"

#include <algorithm>
#include <cstdlib>

#include "core/display.h"
#include "platform/screen.h"
#include "ui/view.h"

// Indexed by role number, so the order must follow the role constants. If a role is added without
// an entry here, its slot is silently 0.
int TClassicTheme::roles[kColorRoleCount] = {0, 22, 0, 3, 15, 2, 2, 3, 1, 4, 15, 3, 0, 7, 11, 15, 3, 2};

// A role outside the table gives entry 0 instead of reading past the end.
int TClassicTheme::RoleIndex(int role) const {
    return role >= 0 && role < kColorRoleCount ? roles[role] : 0;
}

namespace {

// Skips an empty run, which the shortened edges in Box can produce: with x1 = x2 = 5 the top edge
// would run from 5 to 4.
void HLine(int x1, int x2, int y, uint32_t pixel) {
    if (x1 <= x2) FillPixels(x1, y, x2, y, pixel);
}

void VLine(int x, int y1, int y2, uint32_t pixel) {
    if (y1 <= y2) FillPixels(x, y1, x, y2, pixel);
}

}  // namespace

void TClassicTheme::Box(int x1, int y1, int x2, int y2, int w, uint32_t s) const {
    if (!screen) return;
    // Pressed is drawn as Sunken, and sunken means no more than light and dark exchanged.
    if (s & Pressed) s |= Sunken;
    bool on = (s & (Active | Enabled)) == (Active | Enabled);
    int faceRole = on ? kRoleFace : kRoleFaceOff;
    int light = on ? kRoleLight : kRoleLightOff;
    int dark = on ? kRoleDark : kRoleDarkOff;
    if (s & Sunken) std::swap(light, dark);
    uint32_t plainFace = RolePixel(faceRole);
    // DarkFace blackens the inside only; plainFace is kept for the corner pixels of the bevel.
    uint32_t face = (s & DarkFace) ? RolePixel(kRoleBlack) : plainFace;
    uint32_t lightPx = RolePixel(light), darkPx = RolePixel(dark);
    uint32_t outline = RolePixel(kRoleOutline);

    if (!(s & Rounded)) {
        // An outline takes the outermost pixel, so the bevel rings move in by one. With w = 2 they
        // lie at offsets 1 and 2, the second over the edge of the fill, which is why the fill
        // comes first.
        int o = (s & Outlined) ? 1 : 0;
        if (!(s & NoFill)) FillPixels(x1 + w, y1 + w, x2 - w, y2 - w, face);
        for (int r = o; r < o + w; ++r) {
            // Light covers top and left, dark bottom and right. The top right and bottom left
            // pixels, where the two meet, belong to neither and get the plain face.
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
    // Q is scaled before R is overwritten, as it needs the old R. With R = 12, Q = 10 and half =
    // 7, Q becomes 70 / 12 = 5 and the ring stays 2 thick.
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
    // Each corner is a quarter of radius R in the edge colour, covered by one of radius Q in the
    // face colour, which leaves a ring of thickness t. Swapping that order would hide the face.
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
    // Straight pieces join the corner rings. The top runs light to the middle and then fades to
    // dark; the bottom fades first and is dark from the middle on.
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

void TClassicTheme::FocusOutline(int x1, int y1, int x2, int y2, int radius) const {
    if (radius > 0) screen->RoundRect(x1, y1, x2, y2, radius);
    else screen->FrameRect(x1, y1, x2, y2);
}

void TClassicTheme::FocusCircle(int cx, int cy, int r) const {
    if (r > 0) screen->Ellipse(cx, cy, r, r);
}

// A diamond one pixel outside the mark: for a mark from 10 to 20 its tips lie at 9 and 21.
void TClassicTheme::RadioFocus(const TRect& m) const {
    int cx = (m.x1 + m.x2) / 2, cy = (m.y1 + m.y2) / 2;
    screen->Line(m.x1 - 1, cy, cx, m.y1 - 1);
    screen->Line(cx, m.y1 - 1, m.x2 + 1, cy);
    screen->Line(m.x2 + 1, cy, cx, m.y2 + 1);
    screen->Line(cx, m.y2 + 1, m.x1 - 1, cy);
}

void TClassicTheme::HotLetter(int x, int y, const char* letter, uint32_t plain, uint32_t hot) const {
    // The light letter alone all but vanishes on the light grey face; a
    // shadow in the caption's colour, one pixel down and right, makes it
    // readable and keeps it light.
    if (hot != plain) {
        screen->pen = plain;
        screen->DrawText(x + 1, y + 1, letter);
    }
    // Drawn after the shadow so that the hot colour stays on top.
    screen->pen = hot;
    screen->DrawText(x, y, letter);
}

// Passes on only Active and Enabled, so a focused or pressed check box does not change its bevel;
// being checked is what sinks it.
void TClassicTheme::CheckMark(int x1, int y1, int x2, int y2, int t, bool checked, uint32_t s) const {
    Box(x1, y1, x2, y2, t, (s & (Active | Enabled)) | (checked ? Sunken : 0));
    if (!checked) return;
    screen->pen = RolePixel((s & Active) && !(s & Enabled) ? kRoleFaceOff : kRoleBlack);
    // Draws the tick t times, each pass one pixel further right. In a box from 0 to 15 with t = 2,
    // the first pass goes down from (3, 7) to (3, 12) and then up to (12, 3).
    for (int i = 0; i < t; ++i) {
        int x = x1 + t + 1 + i;
        screen->Line(x, (y1 + y2) / 2 - i, x, y2 - t - 1);
        screen->Line(x, y2 - t - 1, x2 - t - 1, y1 + t + 1 + i);
    }
}

// Nests t diamond outlines, left edges light and right edges dark, swapped when checked. The edge
// colours depend on Active alone, unlike those of Box.
void TClassicTheme::RadioMark(int x1, int y1, int x2, int y2, int t, bool checked, uint32_t s) const {
    int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    uint32_t light = RolePixel((s & Active) ? kRoleLight : kRoleLightOff);
    uint32_t dark = RolePixel((s & Active) ? kRoleDark : kRoleDarkOff);
    if (checked) std::swap(light, dark);
    for (int i = 0; i < t; ++i) {
        screen->pen = light;
        screen->Line(x1 + i, cy, cx, y1 + i);
        screen->Line(x1 + i, cy, cx, y2 - i);
        screen->pen = dark;
        screen->Line(cx, y1 + i, x2 - i, cy);
        screen->Line(cx, y2 - i, x2 - i, cy);
    }
    if (!checked) return;
    screen->pen = RolePixel((s & Active) && !(s & Enabled) ? kRoleFaceOff : kRoleBlack);
    // Fills a small diamond row by row: for t = 2 the half widths are 0, 1, 2, 1, 0.
    for (int dy = -t; dy <= t; ++dy) {
        int h = t - std::abs(dy);
        screen->Line(cx - h, cy + dy, cx + h, cy + dy);
    }
}

uint32_t TClassicTheme::WellPixel() const { return RolePixel(kRoleBlack); }

// The same test as `on` in Box. Picture buttons grey themselves by this answer, so the two must
// change together.
bool TClassicTheme::Lit(uint32_t s) const { return (s & (Active | Enabled)) == (Active | Enabled); }

// Focused is tested first and then Enabled plays no part, so a disabled line under the focus looks
// like an enabled one. Both outputs are written on every path.
void TClassicTheme::MenuLineRoles(uint32_t s, int* bar, int* caption) const {
    if (s & Focused) {
        *bar = kRoleBlack;
        *caption = (s & Active) ? kRoleFace : kRoleFaceOff;
    } else if (s & Active) {
        *bar = kRoleFace;
        *caption = (s & Enabled) ? kRoleBlack : kRoleFaceOff;
    } else {
        *bar = kRoleFaceOff;
        *caption = kRoleBlack;
    }
}
