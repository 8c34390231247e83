// Lines, ellipses, rounded boxes and gradients of TScreen.
#include <cstdlib>

#include "platform/pixelbatch.h"
#include "platform/screen.h"

namespace {

// Calls plot(x, y) for the points of the first quadrant (x, y >= 0) of the
// ellipse x²/rx² + y²/ry² = 1 by the midpoint algorithm, from (0, ry) to
// (rx, 0), both included. Decision values are kept times four so that the
// half-pixel terms stay integral.
template <class Plot>
void WalkQuadrant(int rx, int ry, Plot plot) {
    // The signs of the radii don't matter. With rx = 3 and ry = 2 the points are (0, 2), (1, 2),
    // (2, 1) and (3, 0).
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        // A zero radius would leave the decision values without meaning, so the arc becomes a
        // straight run along the other axis, or a single point when both are zero.
        for (int x = 0; x <= rx; ++x)
            for (int y = 0; y <= ry; ++y)
                if (x == 0 || y == 0) plot(x, y);
        return;
    }
    // Radii of 2000 already give 4 * a2 * b2 = 6.4e13, far beyond 32 bits.
    const int64_t a2 = int64_t(rx) * rx, b2 = int64_t(ry) * ry;
    int64_t x = 0, y = ry;
    // Throughout both loops dx equals 2 * b2 * x and dy equals 2 * a2 * y. The first loop lasts
    // while dx < dy, the flat part where x moves at every step.
    int64_t dx = 0, dy = 2 * a2 * y;
    // Four times the ellipse equation at the midpoint (1, ry - 1/2); a negative value means the
    // midpoint is inside and y stays.
    int64_t d = 4 * b2 - 4 * a2 * ry + a2;
    while (dx < dy) {
        plot(int(x), int(y));
        ++x;
        dx += 2 * b2;
        if (d < 0) {
            d += 4 * (dx + b2);
        } else {
            --y;
            dy -= 2 * a2;
            d += 4 * (dx - dy + b2);
        }
    }
    // The steep part steps in y, so the decision is worked out afresh at (x + 1/2, y - 1), again
    // times four.
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plot(int(x), int(y));
        --y;
        dy -= 2 * a2;
        if (d > 0) {
            d += 4 * (a2 - dy);
        } else {
            ++x;
            dx += 2 * b2;
            d += 4 * (dx - dy + a2);
        }
    }
}

// Zero counts as positive, so a direction can't collapse a quarter onto its axis.
int Sign(int s) { return s < 0 ? -1 : 1; }

}  // namespace

void TScreen::Line(int x1, int y1, int x2, int y2) {
    // Covers single points too. The ends are sorted because RawFill and MarkChanged take reversed
    // corners as empty.
    if (x1 == x2 || y1 == y2) {
        int ax = x1, bx = x2, ay = y1, by = y2;
        if (ax > bx) { ax = x2; bx = x1; }
        if (ay > by) { ay = y2; by = y1; }
        if (RawFill(ax, ay, bx, by, pen)) MarkChanged(ax, ay, bx, by);
        return;
    }
    // Nothing to walk when the line's box misses the clip entirely.
    if ((x1 < clip.x1 && x2 < clip.x1) || (x1 > clip.x2 && x2 > clip.x2) ||
        (y1 < clip.y1 && y2 < clip.y1) || (y1 > clip.y2 && y2 > clip.y2))
        return;
    TPixelBatch batch(*this, pen);
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int stepX = x2 > x1 ? 1 : -1, stepY = y2 > y1 ? 1 : -1;
    int x = x1, y = y1;
    if (dx >= dy) {
        // From (0, 0) to (4, 2) err starts at 0 and the points are (0, 0), (1, 0), (2, 1), (3, 1),
        // (4, 2). The loop runs dx + 1 times so that both ends are drawn.
        int err = 2 * dy - dx;
        for (int i = 0; i <= dx; ++i) {
            batch.Plot(x, y);
            if (err > 0) {
                y += stepY;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += stepX;
        }
    } else {
        // Same walk with the axes swapped; stepping along the longer axis leaves no gaps.
        int err = 2 * dx - dy;
        for (int i = 0; i <= dy; ++i) {
            batch.Plot(x, y);
            if (err > 0) {
                x += stepX;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += stepY;
        }
    }
}

void TScreen::Ellipse(int cx, int cy, int rx, int ry) {
    TPixelBatch batch(*this, pen);
    // Each point is mirrored into four quadrants; those on an axis are plotted twice.
    WalkQuadrant(rx, ry, [&](int x, int y) {
        batch.Plot(cx + x, cy + y);
        batch.Plot(cx - x, cy + y);
        batch.Plot(cx + x, cy - y);
        batch.Plot(cx - x, cy - y);
    });
}

void TScreen::FillEllipse(int cx, int cy, int rx, int ry) {
    TPixelBatch batch(*this, pen);
    WalkQuadrant(rx, ry, [&](int x, int y) {
        batch.Span(cx - x, cx + x, cy + y);
        // Row cy is its own mirror image and needs one span only.
        if (y != 0) batch.Span(cx - x, cx + x, cy - y);
    });
}

void TScreen::QuarterArc(int cx, int cy, int rx, int ry, int sx, int sy) {
    TPixelBatch batch(*this, pen);
    sx = Sign(sx);
    sy = Sign(sy);
    WalkQuadrant(rx, ry, [&](int x, int y) { batch.Plot(cx + sx * x, cy + sy * y); });
}

void TScreen::FillQuarter(int cx, int cy, int rx, int ry, int sx, int sy) {
    TPixelBatch batch(*this, pen);
    sx = Sign(sx);
    sy = Sign(sy);
    // With sx = -1 the second end lies left of cx, so Span receives its ends in either order.
    WalkQuadrant(rx, ry, [&](int x, int y) { batch.Span(cx, cx + sx * x, cy + sy * y); });
}

void TScreen::RoundRect(int x1, int y1, int x2, int y2, int r) {
    if (x1 > x2) { int t = x1; x1 = x2; x2 = t; }
    if (y1 > y2) { int t = y1; y1 = y2; y2 = t; }
    if (r < 0) r = 0;
    // Corner centres lie r inside the box. With r = 0 each arc is one pixel and the lines below
    // form the whole frame.
    QuarterArc(x1 + r, y1 + r, r, r, -1, -1);
    QuarterArc(x2 - r, y1 + r, r, r, 1, -1);
    QuarterArc(x1 + r, y2 - r, r, r, -1, 1);
    QuarterArc(x2 - r, y2 - r, r, r, 1, 1);
    // Line sorts its ends, so without this test a radius too big for the box would still draw an
    // edge between the crossed corners.
    if (x1 + r <= x2 - r) {
        Line(x1 + r, y1, x2 - r, y1);
        Line(x1 + r, y2, x2 - r, y2);
    }
    if (y1 + r <= y2 - r) {
        Line(x1, y1 + r, x1, y2 - r);
        Line(x2, y1 + r, x2, y2 - r);
    }
}

void TScreen::FillRoundRect(int x1, int y1, int x2, int y2, int r) {
    if (x1 > x2) { int t = x1; x1 = x2; x2 = t; }
    if (y1 > y2) { int t = y1; y1 = y2; y2 = t; }
    if (r < 0) r = 0;
    FillQuarter(x1 + r, y1 + r, r, r, -1, -1);
    FillQuarter(x2 - r, y1 + r, r, r, 1, -1);
    FillQuarter(x1 + r, y2 - r, r, r, -1, 1);
    FillQuarter(x2 - r, y2 - r, r, r, 1, 1);
    // Body: the middle band full width, the top and bottom bands between
    // the corners; a band whose corners cross (radius too big) is left out.
    if (y1 + r <= y2 - r && RawFill(x1, y1 + r, x2, y2 - r, pen)) MarkChanged(x1, y1 + r, x2, y2 - r);
    if (x1 + r <= x2 - r) {
        // This band shares row y1 + r with the middle band, and the next one shares y2 - r;
        // painting them twice changes nothing.
        if (RawFill(x1 + r, y1, x2 - r, y1 + r, pen)) MarkChanged(x1 + r, y1, x2 - r, y1 + r);
        if (RawFill(x1 + r, y2 - r, x2 - r, y2, pen)) MarkChanged(x1 + r, y2 - r, x2 - r, y2);
    }
}

void TScreen::GradientH(int x1, int y1, int x2, int y2, uint32_t colourA, uint32_t colourB, int bands) {
    if (bands < 1) return;
    if (x1 > x2) { int t = x1; x1 = x2; x2 = t; }
    if (y1 > y2) { int t = y1; y1 = y2; y2 = t; }
    uint8_t a[3], b[3];
    SDL_GetRGB(colourA, surface->format, &a[0], &a[1], &a[2]);
    SDL_GetRGB(colourB, surface->format, &b[0], &b[1], &b[2]);
    const int64_t w = int64_t(x2) - x1 + 1;
    bool drawn = false;
    for (int h = 0; h < bands; ++h) {
        // Ten columns in three bands give 0..2, 3..5 and 6..9 from x1. Each strip ends just before
        // the next begins, so rounding leaves no gaps.
        const int sx1 = int(x1 + w * h / bands);
        const int sx2 = int(x1 + w * (h + 1) / bands - 1);
        if (sx1 > sx2) continue;   // more bands than columns
        uint8_t c[3];
        // The first band is exactly A and the last exactly B: from 0 to 200 in five bands gives 0,
        // 50, 100, 150, 200. A single band is handled apart because bands - 1 would divide by
        // zero.
        for (int k = 0; k < 3; ++k)
            c[k] = bands == 1 ? a[k] : uint8_t(a[k] + (int(b[k]) - int(a[k])) * h / (bands - 1));
        drawn |= RawFill(sx1, y1, sx2, y2, MapRGB(c[0], c[1], c[2]));
    }
    if (drawn) MarkChanged(x1, y1, x2, y2);
}
