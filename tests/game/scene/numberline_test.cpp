/*
 * Checks the number line and the landscape behind it, from plain arithmetic up to drawn pixels.
 * The first tests set fields by hand and read back rounding, positions, segment choice and
 * scrolling without drawing; the landscape tests do the same for the layer that follows a scroll
 * at half speed. The drawing tests share a fixture that chooses a display mode, makes an offscreen
 * surface and opens a font, and they then compare pixels. Display mode and palette are
 * process-wide: the mode is set back after a test that switches it, while palette entries stay as
 * written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "core/display.h"
#include "generated/archivegroups.h"
#include "game/scene/landscape.h"
#include "game/scene/numberline.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "platform/offscreen.h"

namespace {

const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The index is the number SetDisplayMode takes; it is also added to the archive group when a
// mode's home panel is loaded.
struct Resolution {
    int index, width, height, num, den;
};
// Element i must hold mode i + 1, because failure messages print i + 1 as the resolution. Element
// 0 is the mode that tests leave behind.
const Resolution kResolutions[] = {{1, 640, 480, 1, 1}, {2, 800, 600, 5, 4}, {3, 1024, 768, 8, 5}};

void UseResolution(const Resolution& r) {
    SetDisplayMode(r.index);
}

// A picture of w x h in one colour (16 bits), no key.
SDL_Surface* Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // Five bits red, six green, five blue and no alpha, so colours lose their low bits: (10, 200,
    // 10) is stored as 1, 50, 1, that is 0x0E41.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    return s;
}

// An entry takes four bytes and the fourth is left alone: entry 17 lives in bytes 68 to 70.
void SetPaletteEntry(int i, uint8_t r, uint8_t g, uint8_t b) {
    palette[4 * i] = r;
    palette[4 * i + 1] = g;
    palette[4 * i + 2] = b;
}

// ---------------------------------------------------------------- rounding

TEST(RoundHalfAway, Table) {
    // Halves go away from zero on both sides, so -116.5 gives -117 where floor(v + 0.5) would give
    // -116. Values beyond int stop at its limits, since casting such a double is undefined.
    const struct {
        double v;
        int want;
    } cases[] = {{0, 0},        {0.4, 0},     {0.5, 1},         {2.5, 3},         {2.49, 2},     {-0.5, -1},
                 {-2.5, -3},    {-2.49, -2},  {-2.51, -3},      {57.999, 58},     {-116.5, -117}, {1e12, INT_MAX},
                 {-1e12, INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.v), c.want) << "v = " << c.v;
}

// A number stands at (n - first) * unit + offset, rounded once at the end. With unit 58, offset
// 12.5 and first 3, number 2 is at -45.5, which becomes -46; rounding the offset first would give
// -58 + 13 = -45.
TEST(NumberLine, NumberToXRoundsHalfAwayFromZero) {
    const struct {
        double unit, offset;
        int32_t first, n;
        int want;
    } cases[] = {
        {58, 0, 0, 0, 0},      {58, 0, 0, 11, 638},   {58, 12.5, 3, 3, 13},   {58, 12.5, 3, 2, -46},
        {72, 35.5, -20, -21, -37}, {72, 0.5, 5, 5, 1}, {93, 46.5, -5, -3, 233}, {93, 0.25, 0, -1, -93},
    };
    for (const auto& c : cases) {
        NumberLine line;
        line.unitWidth = c.unit;
        line.offset = c.offset;
        line.firstNumber = c.first;
        EXPECT_EQ(line.NumberToX(c.n), c.want) << "unit " << c.unit << " offset " << c.offset << " first " << c.first
                                               << " n " << c.n;
    }
}

// ---------------------------------------------------------------- geometry

TEST(NumberLine, GeometryPerResolution) {
    // The unit is the screen width divided by 11 in whole pixels: 640 gives 58, 800 gives 72, 1024
    // gives 93. The label cell is one pixel wider.
    const struct {
        int unit, cell;
    } want[] = {{58, 59}, {72, 73}, {93, 94}};
    for (int i = 0; i < 3; ++i) {
        UseResolution(kResolutions[i]);
        NumberLine line;
        line.SetGeometry(kResolutions[i].width, kResolutions[i].height, 100, 30);
        EXPECT_EQ(line.unitWidth, want[i].unit) << "resolution " << i + 1;
        EXPECT_EQ(line.labelCell, want[i].cell) << "resolution " << i + 1;
        EXPECT_EQ(line.tickHeight, 30);
        // Panel height (100) and tick height (30) are taken off the bottom, so with 480 rows the
        // line starts at 350.
        EXPECT_EQ(line.lineTop, kResolutions[i].height - 100 - 30) << "resolution " << i + 1;
    }
    UseResolution(kResolutions[0]);
}

// One number can qualify for several segments: with marked 0 and start 0, number 0 fits all three
// kinds and must come out marked.
TEST(NumberLine, SegmentChoiceMarkedOverStartOverZero) {
    NumberLine line;
    const struct {
        int32_t marked, start, n;
        int want;
    } cases[] = {
        {0, 0, 0, kSegmentMarked},  {NumberLine::kNoNumber, 0, 0, kSegmentStart}, {5, 3, 0, kSegmentZero},
        {5, 3, 5, kSegmentMarked},  {5, 3, 3, kSegmentStart},                     {5, 3, 4, kSegmentPlain},
        {5, 5, 5, kSegmentMarked},  {NumberLine::kNoNumber, 7, -1, kSegmentPlain},
    };
    for (const auto& c : cases) {
        line.markedNumber = c.marked;
        line.startNumberMark = c.start;
        EXPECT_EQ(line.SegmentFor(c.n), c.want) << "marked " << c.marked << " start " << c.start << " n " << c.n;
    }
}

// The old position and mark differ from the expected ones, so a field that the reset forgets is
// noticed.
TEST(NumberLine, ResetTakesThePlacement) {
    NumberLine line;
    line.unitWidth = 58;
    line.offset = 17;
    line.firstNumber = 40;
    line.markedNumber = 44;
    Placement p;
    p.startNumber = 12;
    p.firstVisible = 7;
    line.ResetNumberLine(p);
    EXPECT_EQ(line.firstNumber, 7);
    EXPECT_EQ(line.offset, 0);
    EXPECT_EQ(line.startNumberMark, 12);
    EXPECT_EQ(line.markedNumber, NumberLine::kNoNumber);
}

// ---------------------------------------------------------------- scrolling

class Scroll : public ::testing::Test {
protected:
    // Puts the line in a known place; loops call it for each case, because scrolling changes
    // firstNumber and offset.
    void Make(int32_t lo, int32_t hi, int32_t first, double offset = 0) {
        line.unitWidth = 58;
        line.SetRange(lo, hi);
        line.firstNumber = first;
        line.offset = offset;
    }
    NumberLine line;
};

// The first number may go no further than hi - 10, here 0, which is also lo. The two limits meet,
// so the whole dx comes back as not applied.
TEST_F(Scroll, ALineOfElevenNumbersNeverMoves) {
    for (double dx : {0.5, 1.0, 5.0, 58.0, 1000.0, -1.0, -300.0}) {
        Make(0, 10, 0);
        EXPECT_EQ(line.ScrollNumberLine(dx), dx) << "dx " << dx;
        EXPECT_EQ(line.firstNumber, 0) << "dx " << dx;
        EXPECT_EQ(line.offset, 0) << "dx " << dx;
    }
}

// A positive dx moves the content left: it is taken from the offset, and for each unit added to
// bring the offset back above 0, firstNumber goes up by one. From 0 at offset 0, dx 70 gives -70 +
// 58 + 58 = 46 with first number 2. In the other direction, 5 at offset 57 with dx -1 reaches 58,
// a whole unit, and becomes 4 at offset 0.
TEST_F(Scroll, InsideTheRangeEverythingIsApplied) {
    const struct {
        int32_t first;
        double offset, dx;
        int32_t wantFirst;
        double wantOffset;
    } cases[] = {
        {0, 0, 70, 2, 46},  {0, 0, 58, 1, 0},     {10, 0, -1, 10, 1},     {10, 20, 19.5, 10, 0.5},
        {10, 20, 20, 10, 0}, {10, 0.5, -0.25, 10, 0.75}, {5, 0, -116, 3, 0}, {5, 57, -1, 4, 0},
        // A step too small for the offset's precision: the rounding that
        // brings the offset back into range keeps the same numbers shown.
        {10, 0, 1e-17, 10, 0},
    };
    for (const auto& c : cases) {
        Make(0, 100, c.first, c.offset);
        EXPECT_EQ(line.ScrollNumberLine(c.dx), 0) << "first " << c.first << " offset " << c.offset << " dx " << c.dx;
        EXPECT_EQ(line.firstNumber, c.wantFirst) << "dx " << c.dx;
        EXPECT_DOUBLE_EQ(line.offset, c.wantOffset) << "dx " << c.dx;
        EXPECT_GE(line.offset, 0);
        // The upper bound is strict: -1e-17 + 58 is exactly 58 in a double, which would show the
        // right picture under the wrong first number.
        EXPECT_LT(line.offset, line.unitWidth);
    }
}

// The return value is the part of dx that was not applied, with its sign. From 9 at offset 30 the
// limit, 10 at offset 0, is 30 + 58 = 88 pixels away, so dx 100 leaves 12. Downwards, -18 to -20
// is 116 pixels, so -150 leaves -34.
TEST_F(Scroll, LimitsApplyPartlyAndReturnTheRest) {
    const struct {
        int32_t lo, hi, first;
        double offset, dx, rest;
        int32_t wantFirst;
    } cases[] = {
        {0, 20, 0, 0, -3, -3, 0},         // lower limit: nothing left of lo
        {0, 20, 1, 10, -60, -12, 0},      // only the 48 pixels back to lo
        {-20, 20, -18, 0, -150, -34, -20},
        {0, 20, 8, 0, 200, 84, 10},       // upper limit: first at most hi - 10
        {0, 20, 9, 30, 100, 12, 10},
        {-20, 100, -20, 0, -0.5, -0.5, -20},
        {0, 100, 50, 0, 1e9, 1e9 - 40 * 58, 90},
    };
    for (const auto& c : cases) {
        Make(c.lo, c.hi, c.first, c.offset);
        EXPECT_DOUBLE_EQ(line.ScrollNumberLine(c.dx), c.rest)
            << c.lo << ".." << c.hi << " first " << c.first << " offset " << c.offset << " dx " << c.dx;
        EXPECT_EQ(line.firstNumber, c.wantFirst) << "dx " << c.dx;
        EXPECT_EQ(line.offset, 0) << "dx " << c.dx;
    }
}

// A number must shift by the scrolled distance even when firstNumber changes on the way. Number 4
// starts at 7 * 58 = 406; after 40.5 the line is at -2 with offset 17.5, so the number is at
// 365.5, drawn at 366. The offset keeps its fraction, so scrolling back loses nothing.
TEST_F(Scroll, NumbersFollowTheContent) {
    Make(-100, 100, -3, 0);
    int before = line.NumberToX(4);
    EXPECT_EQ(line.ScrollNumberLine(40.5), 0);
    EXPECT_EQ(line.NumberToX(4), RoundHalfAway(before - 40.5));
    EXPECT_EQ(line.ScrollNumberLine(-40.5), 0);
    EXPECT_EQ(line.NumberToX(4), before);
}

// ---------------------------------------------------------------- landscape

TEST(Landscape, StylesChooseThePicture) {
    for (int style = 2; style <= 4; ++style) {
        LandscapeLayer layer(style, 300, 640);
        EXPECT_EQ(layer.picture, style - 2) << "style " << style;
        EXPECT_EQ(layer.scroll, 0) << "style " << style;
    }
}

// Style 5 takes both picture and starting scroll from rand(), so one seed must give one pair. The
// layer has to remember that pair, because Reset returns to it.
TEST(Landscape, RandomStyleIsReproducibleAndReturnsAtReset) {
    srand(4242);
    LandscapeLayer a(5, 300, 640);
    srand(4242);
    LandscapeLayer b(5, 300, 640);
    EXPECT_EQ(a.picture, b.picture);
    EXPECT_EQ(a.scroll, b.scroll);
    EXPECT_GE(a.picture, 0);
    EXPECT_LE(a.picture, 2);
    EXPECT_GE(a.scroll, 0);
    // The start lies within the screen width passed in, 640; no picture has been set yet that
    // could give a width.
    EXPECT_LE(a.scroll, 639);
    // Different seeds reach different starts.
    bool differs = false;
    // A single seed might give the same pair as 4242 by chance, so up to 19 are tried and one
    // difference is enough.
    for (unsigned seed = 1; seed < 20 && !differs; ++seed) {
        srand(seed);
        LandscapeLayer c(5, 300, 640);
        differs = c.picture != a.picture || c.scroll != a.scroll;
    }
    EXPECT_TRUE(differs);
    for (int i = 0; i < 3; ++i) a.SetPicture(i, Solid(1300, 50, 10, 200, 10));
    int picture = a.picture, scroll = a.scroll;
    a.Move(37);
    a.Move(1);
    a.picture = (a.picture + 1) % 3;
    a.Reset();
    EXPECT_EQ(a.picture, picture);
    EXPECT_EQ(a.scroll, scroll);
}

// The layer moves by half of v, rounded half away from zero: 5 moves it from 1 to 4, and -3 from 2
// to 0. By that rule a v of 1 would move a full pixel each time, double the wanted speed, so a
// counter lets 1 and -1 through only on every second call; both directions share it.
TEST(Landscape, OnePixelMovesOnEverySecondCall) {
    LandscapeLayer layer(2, 300, 640);
    layer.SetPicture(0, Solid(1300, 100, 10, 200, 10));
    // The picture's last row lies on the line's top row itself, hence height minus one.
    EXPECT_EQ(layer.top, 300 - 99);
    const struct {
        double v;
        int want;
    } steps[] = {{1, 0}, {1, 1}, {1, 1}, {1, 2}, {-1, 2}, {-1, 1}, {5, 4}, {-5, 1}, {2, 2}, {-3, 0}, {0.4, 0}};
    int i = 0;
    for (const auto& s : steps) {
        layer.Move(s.v);
        EXPECT_EQ(layer.scroll, s.want) << "step " << i << " v " << s.v;
        ++i;
    }
}

// Half of v is added and the result brought back into 0 to width - 1, even when the step is longer
// than the picture: 5 - 650 = -645 becomes 655, and 0 + 1301 becomes 1.
TEST(Landscape, WrapsAroundThePictureWidth) {
    LandscapeLayer layer(2, 300, 640);
    layer.SetPicture(0, Solid(1300, 100, 10, 200, 10));
    const struct {
        int from;
        double v;
        int want;
    } cases[] = {{1299, 4, 1}, {0, -4, 1298}, {1298, 4, 0}, {5, -1300, 655}, {0, 2 * 1300 + 2, 1}};
    for (const auto& c : cases) {
        layer.scroll = c.from;
        layer.stepCounter = 0;
        layer.Move(c.v);
        EXPECT_EQ(layer.scroll, c.want) << "from " << c.from << " v " << c.v;
    }
}

// The layer gets only what the line could carry out; otherwise the landscape would slide on while
// the numbers stand at their limit. From 9 the limit 10 is one unit away, so 58 of the 100 are
// applied and the layer moves half of that.
TEST(Landscape, FollowsTheAppliedPartOfAScroll) {
    NumberLine line;
    line.unitWidth = 58;
    line.SetRange(0, 20);
    line.backgroundStyle = 2;
    LandscapeLayer layer(2, 300, 640);
    layer.SetPicture(0, Solid(1300, 100, 10, 200, 10));
    line.landscape = &layer;
    line.firstNumber = 9;
    line.ScrollNumberLine(100);   // 58 applied: 29
    EXPECT_EQ(layer.scroll, 29);
    line.ScrollNumberLine(100);   // nothing applied
    EXPECT_EQ(layer.scroll, 29);
    // The first single pixel only advances the layer's counter; the second moves the layer.
    line.ScrollNumberLine(-1);
    EXPECT_EQ(layer.scroll, 29);
    line.ScrollNumberLine(-1);
    EXPECT_EQ(layer.scroll, 28);
    line.backgroundStyle = 1;     // a plain background keeps the layer still
    line.ScrollNumberLine(-10);
    EXPECT_EQ(layer.scroll, 28);
}

// ---------------------------------------------------------------- drawing

class LineScreen : public OffscreenTest {
protected:
    void SetUp() override { SDL_Init(SDL_INIT_VIDEO); }
    // Font and archive are created on demand, so either may be null here, and deleting null does
    // nothing.
    void TearDown() override {
        delete font;
        font = nullptr;
        Drop();
        delete archive;
        archive = nullptr;
        UseResolution(kResolutions[0]);
    }
    // Calling this again replaces both surface and font, so a line holding the old font must not
    // be drawn afterwards. ASSERT_NE can stand here because the function returns void.
    void At(const Resolution& r, int bpp = 16) {
        UseResolution(r);
        Make(r.width, r.height, bpp);
        delete font;
        font = OpenFont(kMono, ScaleToScreen(16));
        ASSERT_NE(font, nullptr);
    }
    // The real resource archive of the build, or null.
    TJoinFile* Archive() {
        // Opened on first use and owned by the fixture, so callers must not delete it. A directory
        // count of 0 is treated as no archive: the object is dropped, and a later call tries
        // again.
        if (archive) return archive;
        const char* dir = getenv("DORVA_BINARY_DIR");
        std::string path = std::string(dir ? dir : ".") + "/gamedata/resource.bin";
        archive = new TJoinFile(path.c_str());
        if (archive->ReadDirectory() == 0) {
            delete archive;
            archive = nullptr;
        }
        return archive;
    }
    TFont* font = nullptr;
    TJoinFile* archive = nullptr;
};

// The colour number must go through the palette at both depths. Entry 3 is full blue, while the
// bare number 3 as a 16-bit pixel would be a very dark blue, so a fill that skips the palette is
// noticed.
TEST_F(LineScreen, PlainColourLooksTheSameAtEveryDepth) {
    SetPaletteEntry(255, 255, 255, 255);
    SetPaletteEntry(3, 0, 0, 255);     // a value that is also a colour number at 16 bits
    SetPaletteEntry(17, 200, 120, 40);
    for (int bpp : {16, 32}) {
        for (int index : {255, 3, 17}) {
            UseResolution(kResolutions[0]);
            Make(64, 48, bpp);
            NumberLine line;
            line.backgroundColour = index;
            line.DrawBackground();
            uint32_t want = s->MapRGB(palette[4 * index], palette[4 * index + 1], palette[4 * index + 2]);
            EXPECT_EQ(CountAll(want), 64 * 48) << "bpp " << bpp << " colour " << index;
        }
    }
}

// The line gets no segment pictures, so what is not white below lineTop should be label ink. The
// box around that ink is compared with the middle of the number's cell.
TEST_F(LineScreen, LabelsSitUnderTheirSegments) {
    SetPaletteEntry(255, 255, 255, 255);
    for (const Resolution& r : kResolutions) {
        At(r);
        NumberLine line;
        line.labelFont = font;
        line.SetGeometry(r.width, r.height, ScaleToScreen(100), 20);
        line.SetRange(0, 100);
        line.firstNumber = 20;
        line.DrawBackground();
        line.DrawNumberLine();
        uint32_t white = s->MapRGB(255, 255, 255);
        // Half the tick height of 20, plus a scaled 10, gives the expected middle of the label.
        int labelY = line.lineTop + 10 + ScaleToScreen(10);
        int unit = static_cast<int>(line.unitWidth);
        for (int32_t n = 19; n <= 30; ++n) {
            int centre = line.NumberToX(n) + line.labelCell / 2;
            // The window is slightly narrower than a unit, which keeps the neighbours' labels out.
            // At unit 58, number 20 has its centre at 29 and is searched from 1 to 57.
            int x1 = centre - unit / 2 + 1, x2 = centre + unit / 2 - 1;
            if (x1 < 0 || x2 >= r.width) continue;   // cut by an edge
            // The start values are inverted, so a window without ink leaves lo above hi and the
            // assertion below reports the missing label.
            int lo = INT_MAX, hi = INT_MIN, top = INT_MAX, bottom = INT_MIN;
            for (int y = line.lineTop; y < r.height; ++y)
                for (int x = x1; x <= x2; ++x)
                    if (s->GetPixel(x, y) != white) {
                        lo = std::min(lo, x);
                        hi = std::max(hi, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            ASSERT_LE(lo, hi) << "no label " << n << " at resolution " << r.index;
            EXPECT_NEAR((lo + hi) / 2.0, centre, 1.5) << "label " << n << " at resolution " << r.index;
            EXPECT_NEAR((top + bottom) / 2.0, labelY, ScaleToScreen(4)) << "label " << n << " res " << r.index;
            EXPECT_LE(hi - lo + 1, font->TextWidth(std::to_string(n).c_str())) << "label " << n;
        }
    }
}

// Segments are drawn left of the first tick, then while x is on screen.
TEST_F(LineScreen, TwelveSegmentsAtOffsetZero) {
    At(kResolutions[0]);
    NumberLine line;
    line.labelFont = font;
    line.SetGeometry(640, 480, 100, 20);
    line.segmentImages[kSegmentZero] = Solid(58, 20, 255, 0, 0);
    line.segmentImages[kSegmentMarked] = Solid(58, 20, 0, 255, 0);
    line.segmentImages[kSegmentStart] = Solid(58, 20, 0, 0, 255);
    line.segmentImages[kSegmentPlain] = Solid(58, 20, 255, 255, 0);
    line.SetRange(-20, 20);
    line.firstNumber = -1;
    line.offset = 0;
    line.startNumberMark = 3;
    line.markedNumber = 5;
    line.DrawNumberLine();
    int y = line.lineTop + 5;
    // Number -1 stands at 0, zero at 58, the start 3 at 4 * 58 and the marked 5 at 6 * 58. Number
    // 10 at 638 is the twelfth segment and shows just two columns, which 639 checks.
    const struct {
        int x;
        uint32_t colour;
    } cases[] = {{0, s->MapRGB(255, 255, 0)},    {58, s->MapRGB(255, 0, 0)},  {4 * 58, s->MapRGB(0, 0, 255)},
                 {6 * 58, s->MapRGB(0, 255, 0)}, {7 * 58, s->MapRGB(255, 255, 0)}, {639, s->MapRGB(255, 255, 0)}};
    for (const auto& c : cases) EXPECT_EQ(s->GetPixel(c.x, y), c.colour) << "x " << c.x;
    EXPECT_EQ(Count(0, 0, line.lineTop - 1, 639, line.lineTop - 1), 640) << "nothing above the line";
    // Offset 30: the partly hidden segment covers 0..29.
    line.offset = 30;
    line.firstNumber = 0;   // number -1 to the left, the zero segment at 30
    line.DrawNumberLine();
    EXPECT_EQ(s->GetPixel(29, y), s->MapRGB(255, 255, 0));
    EXPECT_EQ(s->GetPixel(30, y), s->MapRGB(255, 0, 0));
    // Offset 29.5: the first tick at 30, the hidden segment joins it without a gap.
    for (double offset : {29.5, 0.5, 57.5}) {
        // With offset 29.5 number 0 is drawn at 30, but number -1 at its own position, -28.5,
        // would start at -29 and end at 28, leaving column 29 empty. It must therefore end right
        // before the first tick. Offsets 0.5 and 57.5 would open the same gap at columns 0 and 57.
        line.offset = offset;
        // Without clearing, pixels of the previous drawing would hide a gap from the count below.
        s->FillRect(0, 0, 639, 479, 0);
        line.DrawNumberLine();
        int first = RoundHalfAway(offset);
        EXPECT_EQ(s->GetPixel(first - 1, y), s->MapRGB(255, 255, 0)) << "offset " << offset;
        EXPECT_EQ(s->GetPixel(first, y), s->MapRGB(255, 0, 0)) << "offset " << offset;
        EXPECT_EQ(Count(0, 0, y, 639, y), 0) << "offset " << offset << ": a column without segment";
    }
}

TEST_F(LineScreen, LandscapeLiesOnTheLineAndWraps) {
    At(kResolutions[0]);
    NumberLine line;
    line.SetGeometry(640, 480, 100, 20);
    line.backgroundStyle = 2;
    LandscapeLayer layer(2, line.lineTop, 640);
    // Left half red, right half green, 700 wide, 50 high.
    SDL_Surface* p = Solid(700, 50, 255, 0, 0);
    SDL_Rect right{350, 0, 350, 50};
    SDL_FillRect(p, &right, SDL_MapRGB(p->format, 0, 255, 0));
    layer.SetPicture(0, p);
    line.landscape = &layer;
    const uint32_t sky = s->MapRGB(181, 231, 244), red = s->MapRGB(255, 0, 0), green = s->MapRGB(0, 255, 0);
    line.DrawBackground();
    // Fifty rows ending on lineTop, 360, begin at 311; the sky is checked on the rows just
    // outside.
    EXPECT_EQ(layer.top, line.lineTop - 49);
    EXPECT_EQ(s->GetPixel(0, layer.top - 1), sky);
    EXPECT_EQ(s->GetPixel(0, layer.top), red);
    EXPECT_EQ(s->GetPixel(639, line.lineTop), green);
    EXPECT_EQ(s->GetPixel(0, line.lineTop + 1), sky);
    // Scrolled 400: green from 0, the picture again from 300 on.
    layer.scroll = 400;
    // Screen column x shows picture column (400 + x) mod 700: 299 shows 699, the last green one,
    // 300 shows 0, and 639 shows 339, still red.
    line.DrawBackground();
    EXPECT_EQ(s->GetPixel(0, layer.top), green);
    EXPECT_EQ(s->GetPixel(299, layer.top), green);
    EXPECT_EQ(s->GetPixel(300, layer.top), red);
    EXPECT_EQ(s->GetPixel(639, layer.top), red);
    // The line drawn afterwards keeps the landscape above lineTop only.
    line.segmentImages[kSegmentPlain] = Solid(58, 20, 0, 0, 0);
    line.segmentImages[kSegmentZero] = Solid(58, 20, 0, 0, 0);
    // Keeps the start segment, which has no picture here, away from the columns that are read.
    line.startNumberMark = 99;
    line.DrawNumberLine();
    EXPECT_EQ(s->GetPixel(10, line.lineTop - 1), green);
    EXPECT_EQ(s->GetPixel(10, line.lineTop), 0u);
}

TEST_F(LineScreen, RealPictures) {
    SetPaletteEntry(255, 255, 255, 255);
    for (const Resolution& r : {kResolutions[0], kResolutions[2]}) {
        At(r);
        TJoinFile* a = Archive();
        if (!a) GTEST_SKIP() << "no gamedata/resource.bin in the build tree";
        SDL_Surface* panel = LoadImage(a, static_cast<uint16_t>(kGroupAnimal1Home + r.index), 0);
        // The line stands on top of the panel, so the panel's real height is used where its
        // picture can be loaded.
        int panelHeight = panel ? panel->h : ScaleToScreen(100);
        if (panel) SDL_FreeSurface(panel);
        for (int style : {1, 5}) {
            NumberLine line;
            line.labelFont = font;
            ASSERT_TRUE(line.CreateNumberLine(panelHeight, a)) << "segment pictures of resolution " << r.index;
            EXPECT_EQ(line.unitWidth, r.width / 11);
            EXPECT_GT(line.tickHeight, 0);
            EXPECT_EQ(line.lineTop, r.height - panelHeight - line.tickHeight);
            line.SetRange(-20, 100);
            line.backgroundStyle = style;
            // Style 5 chooses with rand(), so the seed is fixed before the layer is built.
            srand(7);
            LandscapeLayer layer(style, line.lineTop, r.width);
            bool pictures = style >= 2 && layer.LoadPictures(a);
            if (style >= 2) line.landscape = &layer;
            Placement p;
            p.startNumber = 0;
            p.firstVisible = -5;
            line.ResetNumberLine(p);
            // This has to follow the reset, which clears the mark.
            line.markedNumber = 3;
            // Half a unit puts the line between two numbers: at 640 wide it goes from -5 at offset
            // 0 to -4 at offset 29.
            line.ScrollNumberLine(line.unitWidth * 0.5);
            line.DrawBackground();
            line.DrawNumberLine();
            Save("numberline_" + std::to_string(r.width) + "_style" + std::to_string(style));
            if (style == 1) {
                EXPECT_EQ(s->GetPixel(r.width / 2, 5), s->MapRGB(255, 255, 255));
            } else if (pictures) {
                SDL_Surface* pic = layer.Current();
                ASSERT_NE(pic, nullptr);
                EXPECT_EQ(layer.top, line.lineTop - (pic->h - 1));
            }
            // The segments fill the row under lineTop across the screen.
            int ink = 0;
            for (int x = 0; x < r.width; ++x) ink += s->GetPixel(x, line.lineTop + line.tickHeight / 2) != 0;
            EXPECT_GT(ink, 0);
        }
    }
}

}  // namespace
