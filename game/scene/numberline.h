// The number line of the exercise screen: where every number lies on
// screen, drawing the line with its labels, scrolling it within the range of
// the current operation, and clearing the screen to the background.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "game/model/exercise.h"

class TFont;
class TJoinFile;
class LandscapeLayer;

// Integer part, then one away from zero when the fraction is .5 or more
// (2.5 -> 3, -2.5 -> -3, -2.4 -> -2). The rounding of every position on the
// line. Values beyond the int range are clamped.
int RoundHalfAway(double v);

// Indexes of segmentImages.
constexpr int kSegmentZero = 0;
constexpr int kSegmentMarked = 1;
constexpr int kSegmentStart = 2;
constexpr int kSegmentPlain = 3;

class NumberLine {
public:
    static constexpr int32_t kNoNumber = INT32_MAX;   // markedNumber: none

    int32_t firstNumber = 0;    // first tick at or right of the left edge
    double offset = 0;          // x of that tick; 0 <= offset < unitWidth after a scroll
    int32_t lineTop = 0;        // y of the top of the segment images
    int32_t markedNumber = kNoNumber;
    int32_t startNumberMark = 0;
    SDL_Surface* segmentImages[4] = {};   // owned; one unit wide, tick in the middle

    // Screen-wide values, set by CreateNumberLine.
    double unitWidth = 0;       // screen width / 11 in integers
    int32_t tickHeight = 0;     // height of the zero segment
    int32_t labelCell = 0;      // labels are centred labelCell / 2 right of the segment

    // Range of the current operation; scrolling never shows numbers outside.
    int32_t rangeMin = 0;
    int32_t rangeMax = 10;
    // 1: plain colour backgroundColour (palette index); 2 and above: sky and
    // the landscape layer.
    int32_t backgroundStyle = 1;
    int32_t backgroundColour = 255;

    TFont* labelFont = nullptr;          // not owned
    LandscapeLayer* landscape = nullptr; // not owned; may be null with style >= 2

    NumberLine() = default;
    NumberLine(const NumberLine&) = delete;
    NumberLine& operator=(const NumberLine&) = delete;
    ~NumberLine();

    // Loads the segment pictures (kGroupSegments + ResolutionIndex, 0..3) keyed on their
    // top-left pixel from `archive` (null: the application's archive) and
    // sets the screen-wide values and lineTop from the global screen, whose
    // bottom band is `bottomPanelHeight` high. False when a picture is
    // missing (the line then draws what it has, labels always).
    bool CreateNumberLine(int32_t bottomPanelHeight, TJoinFile* archive = nullptr);
    // Sets the screen-wide values without pictures (tickHeight given).
    void SetGeometry(int32_t screenW, int32_t screenH, int32_t bottomPanelHeight, int32_t ticks);
    // Start of an exercise: the line shows the placement's first visible
    // number at the left edge, marks its start number, marks no position.
    void ResetNumberLine(const Placement& placement);
    // The current operation's range (from the settings record).
    void SetRange(int32_t lo, int32_t hi);
    // Range of `operation` and the background choice from a settings record
    // (an operation code outside 0..4 counts as addition).
    void UseSettings(const UserSettings& settings, int operation);

    // x of the left edge of n's segment.
    int NumberToX(int32_t n) const;
    // Which of segmentImages number n uses: marked over start over zero.
    int SegmentFor(int32_t n) const;
    // Segments and labels, then the landscape again above lineTop.
    void DrawNumberLine();
    // Clears the whole screen to the background.
    void DrawBackground();
    // Shifts the content dx pixels to the left (positive dx shows larger
    // numbers) within rangeMin .. rangeMax; moves the landscape by what was
    // applied and returns the part of dx that was not applied.
    double ScrollNumberLine(double dx);

private:
    void DrawSegment(int32_t n, int x, int labelY);
};
