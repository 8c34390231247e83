/*
 * Shows the switches held down at the moment as lit lamps or arrows. HandleEvent passes each event
 * through TranslateSwitches, compares the resulting switchFlags with shownFlags and asks for a
 * redraw when a held bit differs. Draw works from shownFlags alone and picks its layout by the
 * device's settings: an empty frame, four arrows with a lamp, or two lamps.
 */
#include "screens/extdevtest.h"

#include <algorithm>

#include "core/display.h"
#include "core/event.h"
#include "platform/config.h"
#include "platform/extdev.h"
#include "ui/statictext.h"

namespace {

constexpr int kLitColour = 8;     // palette: a switch that is down
constexpr int kDarkColour = 15;   // palette: a switch that is up
constexpr int kLineColour = 0;
// The held bit of each of the six switches; other bits in switchFlags do not affect the picture.
constexpr uint32_t kHeldBits = SwitchBit(kSwitchSelect, kSwitchHeld) | SwitchBit(kSwitchStep, kSwitchHeld) |
                               SwitchBit(kSwitchUp, kSwitchHeld) | SwitchBit(kSwitchRight, kSwitchHeld) |
                               SwitchBit(kSwitchDown, kSwitchHeld) | SwitchBit(kSwitchLeft, kSwitchHeld);

// The dialog keeps the proportions it has at 640x480 and sits in the middle
// of the screen at every resolution.
TRect TestRect() {
    TRect r;
    int cx = screenWidth / 2, cy = screenHeight / 2;
    // At 640x480 this gives 190,145 to 450,335, a dialog of 260 by 190.
    SetRect(&r, cx - ScaleToScreen(130), cy - ScaleToScreen(95), cx + ScaleToScreen(130), cy + ScaleToScreen(95));
    return r;
}

}  // namespace

TExtDevTestDialog::TExtDevTestDialog(TExtDev* dev)
    : TDialog(TestRect().x1, TestRect().y1, TestRect().x2, TestRect().y2, 0), device(dev) {
    auto S = ScaleToScreen;
    TRect r;
    RelativeRect(&r, S(20), S(10), -S(40), S(30));
    Insert(new TStaticText(r.x1, r.y1, r.x2, r.y2, GetText(6, 32), CenterText | CenterVertically));
}

void TExtDevTestDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    // Must come before the comparison, which reads the switchFlags of the translated event.
    TranslateSwitches(device, e);
    if (e->switchFlags != shownFlags) {
        // Only the held bits are drawn: a press or release that changes
        // no lamp is not worth a frame.
        bool changes = ((e->switchFlags ^ shownFlags) & kHeldBits) != 0;
        // Stored even when no redraw follows, so the next event is compared with the latest state.
        shownFlags = e->switchFlags;
        if (changes) Redraw();
    }
}

// The outline goes over the filled disc, and the caption takes the line colour still set in the
// pen. Without a usable font the lamp appears without its caption. The text alignment is left
// changed; Draw holds a TTextState around these calls.
void TExtDevTestDialog::DrawSwitchLamp(int cx, int cy, int r, bool lit, const char* caption) {
    screen->pen = PalettePixel(lit ? kLitColour : kDarkColour);
    screen->FillEllipse(cx, cy, r, r);
    screen->pen = PalettePixel(kLineColour);
    screen->Ellipse(cx, cy, r, r);
    if (caption && UseFont()) {
        screen->hAlign = kAlignCenter;
        screen->vAlign = kAlignMiddle;
        screen->DrawText(cx, cy, caption);
    }
}

// An arrow from near the centre outwards in direction (dx, dy), one of the
// four axes: a shaft and a head, filled, then outlined.
void TExtDevTestDialog::DrawArrow(int cx, int cy, int dx, int dy, bool lit) {
    auto S = ScaleToScreen;
    const int gap = S(12), length = S(40), head = S(18), shaftHalf = S(5), headHalf = S(13);
    const int px = -dy, py = dx;   // across the arrow
    // Points are given as distance along the arrow and across it. For the upward arrow (0, -1),
    // `across` runs to the right, so along 12, across 5 lies 12 above and 5 right of the centre.
    auto X = [&](int along, int across) { return cx + along * dx + across * px; };
    auto Y = [&](int along, int across) { return cy + along * dy + across * py; };
    uint32_t fill = PalettePixel(lit ? kLitColour : kDarkColour);
    int neck = gap + length - head;
    // The two opposite corners change places with the direction, so they are sorted into left,
    // top, right and bottom. This holds only for directions along an axis.
    screen->FillRect(std::min(X(gap, -shaftHalf), X(neck, shaftHalf)), std::min(Y(gap, -shaftHalf), Y(neck, shaftHalf)),
                     std::max(X(gap, -shaftHalf), X(neck, shaftHalf)), std::max(Y(gap, -shaftHalf), Y(neck, shaftHalf)),
                     fill);
    screen->pen = fill;
    for (int t = 0; t <= head; ++t) {
        // The head narrows line by line to a point. With head 18 and headHalf 13, the half width
        // is 13 at t = 0, 6 at t = 9 and 0 at t = 18.
        int half = headHalf * (head - t) / head;
        screen->Line(X(neck + t, -half), Y(neck + t, -half), X(neck + t, half), Y(neck + t, half));
    }
    // The last point repeats the first, so seven lines close the outline.
    const int outline[8][2] = {{gap, -shaftHalf}, {neck, -shaftHalf}, {neck, -headHalf}, {gap + length, 0},
                               {neck, headHalf},  {neck, shaftHalf},  {gap, shaftHalf},   {gap, -shaftHalf}};
    screen->pen = PalettePixel(kLineColour);
    for (int i = 0; i < 7; ++i)
        screen->Line(X(outline[i][0], outline[i][1]), Y(outline[i][0], outline[i][1]), X(outline[i + 1][0], outline[i + 1][1]),
                     Y(outline[i + 1][0], outline[i + 1][1]));
}

void TExtDevTestDialog::Draw() {
    TDialog::Draw();
    if (!screen || !device) return;
    TTextState keep(screen);
    auto S = ScaleToScreen;
    auto held = [this](int sw) { return (shownFlags & SwitchBit(sw, kSwitchHeld)) != 0; };
    const ControlSettings& s = device->settings;
    if (s.inputDevice == kDevicePlaceholder) {
        TRect r;
        RelativeRect(&r, S(20), -S(143), S(143), -S(20));
        screen->pen = PalettePixel(kLineColour);
        screen->FrameRect(r.x1, r.y1, r.x2, r.y2);
    } else if (s.directionSwitches && s.inputDevice != kDeviceSerialBox) {
        // The centre lies far enough inside for the arrow tips, which reach gap + length, 52
        // units, from it.
        int cx = x1 + S(90), cy = y2 - S(80);
        DrawArrow(cx, cy, 0, -1, held(kSwitchUp));
        DrawArrow(cx, cy, 1, 0, held(kSwitchRight));
        DrawArrow(cx, cy, 0, 1, held(kSwitchDown));
        DrawArrow(cx, cy, -1, 0, held(kSwitchLeft));
        DrawSwitchLamp(x2 - S(60), y2 - S(80), S(20), held(kSwitchSelect), "OK");
    } else {
        // The serial box comes here even if its direction flag is set. Both lamps are drawn
        // whatever the switchCount.
        DrawSwitchLamp(x1 + S(75), y2 - S(80), S(40), held(kSwitchSelect), "OK");
        DrawSwitchLamp(x2 - S(75), y2 - S(80), S(40), held(kSwitchStep), "scan");
    }
    screen->MarkChanged(x1, y1, x2, y2);
}
