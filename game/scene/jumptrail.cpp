/*
 * Keeps a list of jumps as number pairs and paints them as dashed half sine waves over the number
 * line. Pixel positions are asked from NumberLine at draw time, so the arcs follow a scroll
 * without being changed themselves. Redraw repaints the band that starts at Top, then the line and
 * the arcs.
 */
#include "game/scene/jumptrail.h"

#include <algorithm>
#include <cmath>

#include "core/display.h"
#include "game/scene/numberline.h"
#include "platform/screen.h"

namespace {
constexpr uint8_t kTrailColour[3] = {232, 128, 32};
constexpr int kAboveLine = 3;   // design pixels between the feet and the segments
constexpr int kDash = 6;        // design pixels drawn, then as many left out
}  // namespace

int TJumpTrail::BaseY(const NumberLine& line) { return line.lineTop - ScaleToScreen(kAboveLine); }

int TJumpTrail::Top(const NumberLine& line) const {
    int top = BaseY(line);
    for (const Arc& a : arcs) top = std::min(top, BaseY(line) - a.height - 2);
    return top;
}

void TJumpTrail::Draw(const NumberLine& line) const {
    if (!screen || arcs.empty()) return;
    const int base = BaseY(line), half = static_cast<int>(line.unitWidth / 2);
    const int dot = std::max(2, ScaleToScreen(3)), dash = ScaleToScreen(kDash);
    const uint32_t keep = screen->pen;
    screen->pen = screen->MapRGB(kTrailColour[0], kTrailColour[1], kTrailColour[2]);
    for (const Arc& a : arcs) {
        const int xa = line.NumberToX(a.from) + half, xb = line.NumberToX(a.to) + half;
        const int span = std::abs(xb - xa);
        if (span == 0) continue;
        // Walk along the arc by its length, drawing every other dash.
        double length = 0;
        int px = xa, py = base;
        const int steps = span * 2;
        for (int i = 1; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            int x = xa + static_cast<int>(std::lround((xb - xa) * t));
            int y = base - static_cast<int>(std::lround(std::sin(t * M_PI) * a.height));
            length += std::hypot(x - px, y - py);
            px = x;
            py = y;
            // The distance is measured along the curve, so dashes on the steep sides are about as
            // long as those at the top. With dash = 6, lengths from 0 to 6 are drawn, 6 to 12 left
            // out, 12 to 18 drawn.
            if (static_cast<int>(length / dash) % 2 == 0) screen->FillEllipse(x, y, dot / 2, dot / 2);
        }
        screen->MarkChanged(std::min(xa, xb) - dot, base - a.height - dot, std::max(xa, xb) + dot, base + dot);
    }
    screen->pen = keep;
}

void TJumpTrail::Redraw(NumberLine& line) const {
    if (!screen) return;
    const TRect keep = screen->clip;
    screen->SetClip(0, Top(line), screen->width - 1, line.lineTop - 1);
    line.DrawBackground();
    // The old clip must be back before DrawNumberLine, whose segments start at lineTop, below the
    // band. The arcs come last because drawing the line can paint the landscape over them.
    screen->SetClip(keep.x1, keep.y1, keep.x2, keep.y2);
    line.DrawNumberLine();
    Draw(line);
}
