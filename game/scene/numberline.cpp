/*
 * Draws a scrollable row of numbered segments with a plain colour or a landscape above it. The
 * view is the pair firstNumber and offset, the leftmost number and the x of its segment;
 * NumberToX, drawing and scrolling work from it. Geometry has to be set first, since
 * DrawNumberLine and ScrollNumberLine return at once while the unit width is zero.
 * ScrollNumberLine changes the pair and tells the landscape but draws nothing, so the caller
 * repaints afterwards.
 */
#include "game/scene/numberline.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "core/display.h"
#include "generated/archivegroups.h"
#include "game/scene/landscape.h"
#include "platform/joinfile.h"
#include "platform/screen.h"

// Rounds 2.5 to 3 and -2.5 to -3, turns NaN into 0 and stops at the int limits, because casting a
// double outside them is undefined. The limits are tested again after rounding, since that step
// can reach them.
int RoundHalfAway(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    double whole = std::trunc(v);
    if (std::fabs(v - whole) >= 0.5) whole += v < 0 ? -1 : 1;
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

namespace {

constexpr int32_t kLabelCells[3] = {59, 73, 94};

// Fills the clip area with a pixel value as it is (FillRect would take
// small values for colour numbers).
void FillRaw(uint32_t pixel) {
    TRect c = screen->clip;
    if (c.x1 > c.x2 || c.y1 > c.y2) return;
    SDL_Rect r;
    r.x = Sint16(c.x1 + screen->originX);
    r.y = Sint16(c.y1 + screen->originY);
    r.w = Uint16(c.x2 - c.x1 + 1);
    r.h = Uint16(c.y2 - c.y1 + 1);
    SDL_FillRect(screen->surface, &r, pixel);
    screen->MarkChanged(c.x1, c.y1, c.x2, c.y2);
}

}  // namespace

NumberLine::~NumberLine() {
    for (SDL_Surface*& p : segmentImages) {
        if (p) SDL_FreeSurface(p);
        p = nullptr;
    }
}

void NumberLine::SetGeometry(int32_t screenW, int32_t screenH, int32_t bottomPanelHeight, int32_t ticks) {
    // The integer division gives whole units, 640 / 11 = 58, so the cast of unitWidth to int in
    // DrawNumberLine loses nothing.
    unitWidth = static_cast<double>(screenW / 11);
    tickHeight = ticks;
    int r = ResolutionIndex >= 1 && ResolutionIndex <= 3 ? ResolutionIndex : 1;
    labelCell = kLabelCells[r - 1];
    lineTop = screenH - bottomPanelHeight - tickHeight;
}

bool NumberLine::CreateNumberLine(int32_t bottomPanelHeight, TJoinFile* archive) {
    for (SDL_Surface*& p : segmentImages) {
        if (p) SDL_FreeSurface(p);
        p = nullptr;
    }
    bool all = LoadImages(archive, segmentImages, static_cast<uint16_t>(kGroupSegments + ResolutionIndex), 0, 4,
                          kKeyTopLeft);
    int32_t w = screen ? screen->width : screenWidth;
    int32_t h = screen ? screen->height : screenHeight;
    // The zero segment sets the height of the whole row; without it tickHeight is 0 and lineTop
    // falls right at the panel's top.
    SetGeometry(w, h, bottomPanelHeight, segmentImages[kSegmentZero] ? segmentImages[kSegmentZero]->h : 0);
    return all;
}

void NumberLine::ResetNumberLine(const Placement& placement) {
    firstNumber = placement.firstVisible;
    offset = 0;
    startNumberMark = placement.startNumber;
    markedNumber = kNoNumber;
}

void NumberLine::SetRange(int32_t lo, int32_t hi) {
    rangeMin = lo;
    rangeMax = hi;
}

void NumberLine::UseSettings(const UserSettings& settings, int operation) {
    int op = operation >= 0 && operation <= 4 ? operation : 0;
    SetRange(settings.rangeMin[op], settings.rangeMax[op]);
    backgroundStyle = settings.backgroundStyle;
    backgroundColour = settings.backgroundColour;
}

int NumberLine::NumberToX(int32_t n) const {
    // With units of 58, firstNumber 5 and offset 10, number 7 starts at 10 + 2 * 58 = 126.
    // Subtracting in double keeps distant numbers from overflowing.
    return RoundHalfAway(offset + (static_cast<double>(n) - firstNumber) * unitWidth);
}

int NumberLine::SegmentFor(int32_t n) const {
    // The order settles overlaps: the mark wins over the start number, and the start number over
    // zero.
    if (n == markedNumber) return kSegmentMarked;
    if (n == startNumberMark) return kSegmentStart;
    if (n == 0) return kSegmentZero;
    return kSegmentPlain;
}

void NumberLine::DrawSegment(int32_t n, int x, int labelY) {
    SDL_Surface* image = segmentImages[SegmentFor(n)];
    if (image) screen->Blit(x, lineTop, image);
    char label[16];
    snprintf(label, sizeof label, "%d", static_cast<int>(n));
    screen->DrawText(x + labelCell / 2, labelY, label);
}

void NumberLine::DrawNumberLine() {
    if (!screen || unitWidth <= 0) return;
    {
        TTextState keep(screen);
        if (labelFont) screen->font = labelFont;
        screen->pen = screen->MapColour(0);
        screen->hAlign = kAlignCenter;
        screen->vAlign = kAlignMiddle;
        int labelY = lineTop + tickHeight / 2 + ScaleToScreen(10);

        // The partly hidden segment left of the first tick, one whole unit
        // left of it: rounding offset - unitWidth by itself would leave a
        // one-pixel gap at offsets ending in .5 (-46.5 goes to -47, 46.5 to 47).
        if (firstNumber > INT32_MIN)
            DrawSegment(firstNumber - 1, RoundHalfAway(offset) - static_cast<int>(unitWidth), labelY);
        double x = offset;
        // The 64-bit counter can step past INT32_MAX, which ends the loop there without overflow.
        for (int64_t n = firstNumber; x < screen->width && n <= INT32_MAX; ++n, x += unitWidth)
            DrawSegment(static_cast<int32_t>(n), RoundHalfAway(x), labelY);
    }

    if (backgroundStyle >= 2 && landscape) {
        // Only above the line: the segments keep their top row.
        TRect old = screen->clip;
        screen->SetClip(old.x1, old.y1, old.x2, lineTop - 1 < old.y2 ? lineTop - 1 : old.y2);
        if (screen->clip.y1 <= screen->clip.y2) landscape->Draw();
        screen->SetClip(old.x1, old.y1, old.x2, old.y2);
    }
    int32_t markTop = backgroundStyle >= 2 && landscape && landscape->top < lineTop ? landscape->top : lineTop;
    screen->MarkChanged(0, markTop, screen->width - 1, screen->height - 1);
}

void NumberLine::DrawBackground() {
    if (!screen) return;
    if (backgroundStyle < 2) {
        // A colour number outside 0 to 255 falls back to entry 255. An entry takes four bytes, of
        // which the first three are used.
        int i = backgroundColour >= 0 && backgroundColour <= 255 ? backgroundColour : 255;
        FillRaw(screen->MapRGB(palette[4 * i], palette[4 * i + 1], palette[4 * i + 2]));
        return;
    }
    FillRaw(screen->MapRGB(181, 231, 244));
    if (landscape) landscape->Draw();
}

double NumberLine::ScrollNumberLine(double dx) {
    if (unitWidth <= 0 || std::isnan(dx)) return dx;
    int64_t first0 = firstNumber;
    double offset0 = offset;
    int64_t first = firstNumber;
    double off = offset - dx;
    // Whole units at once, so a huge dx cannot spin here.
    if (off < 0 || off >= unitWidth) {
        // Positive dx moves the line left. From number 5 at offset 10 with units of 58, dx = 70
        // gives off = -60 and units = -2, so number 7 comes first at -60 + 116 = 56.
        double units = std::floor(off / unitWidth);
        if (units < -1e9) units = -1e9;
        if (units > 1e9) units = 1e9;
        first -= static_cast<int64_t>(units);
        off -= units * unitWidth;
        // Rounding can leave the offset just outside 0 .. unitWidth: a unit
        // more on the left shows the next number first, and back.
        while (off < 0) { off += unitWidth; ++first; }
        while (off >= unitWidth) { off -= unitWidth; --first; }
    }
    int64_t lo = rangeMin, hi = static_cast<int64_t>(rangeMax) - 10;
    bool limited = false;
    // At the lower limit only offset 0 is allowed, as more would uncover the number before
    // rangeMin.
    if (first < lo || (first == lo && off > 0)) {
        first = lo;
        off = 0;
        limited = true;
    }
    // The upper limit keeps eleven numbers in view: a range up to 100 stops at 90. Being tested
    // last, it wins when the range is shorter than that.
    if (first > hi) {
        first = hi;
        off = 0;
        limited = true;
    }
    firstNumber = static_cast<int32_t>(first);
    offset = off;
    // Content moved left by the change of the left edge's number position.
    double applied = limited ? static_cast<double>(first - first0) * unitWidth + (offset0 - off) : dx;
    // At a limit only part of dx counts. With units of 58 and rangeMin 0, dx = -100 from number 1
    // at offset 0 moves by -58 and returns the unused -42. The landscape gets only the applied
    // part, so it stops with the line.
    if (backgroundStyle >= 2 && landscape && applied != 0) landscape->Move(applied);
    return dx - applied;
}
