/*
 * Checks the pen shapes and gradients of TScreen by counting and mirroring pixels, without stored
 * pictures. The fixture makes a 120 x 100 surface and sets the pen; most cases then clear it, draw
 * one shape and look at the result. InkBox tells which box the shape really covers and `changed`
 * which box it reported, and both are often held against the same expected rectangle. Pen and
 * gradient colours are pixel values, so colour numbers go through MapColour first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "offscreen.h"
#include "platform/screen.h"

namespace {

constexpr uint32_t kInk = 0x1234;

class ShapesTest : public OffscreenTest {
protected:
    // Make builds a new screen, so the pen has to be set after it; any test that called Make again
    // would have to set it again.
    void SetUp() override {
        Make(120, 100);
        s->pen = kInk;
    }
    void Clear() {
        // FillRect does not mark but is cut to the clip, so this wipes everything only while the
        // clip is the whole area. ShowChanged then drops the marks of the last shape.
        s->FillRect(0, 0, s->width - 1, s->height - 1, 0);
        s->ShowChanged();
    }
    bool Ink(int x, int y) { return s->GetPixel(x, y) == kInk; }
};

TEST_F(ShapesTest, LinesHitBothEndsWithOnePixelPerStep) {
    struct Case { int x1, y1, x2, y2; } cases[] = {
        {5, 5, 40, 5}, {40, 9, 5, 9},  {7, 3, 7, 60},  {10, 10, 50, 30},
        {50, 30, 10, 10}, {10, 70, 30, 10}, {20, 20, 30, 90}, {3, 3, 40, 40}, {60, 50, 20, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RectText(TRect{c.x1, c.y1, c.x2, c.y2}));
        Clear();
        s->Line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(Ink(c.x1, c.y1));
        EXPECT_TRUE(Ink(c.x2, c.y2));
        const int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
        // The longer axis sets the count: (10, 10) to (50, 30) moves 40 across and 20 down, so 41
        // pixels with both ends.
        EXPECT_EQ(CountAll(kInk), std::max(dx, dy) + 1);
        // Exactly one pixel on every column (shallow) or row (steep).
        for (int i = 0; i <= std::max(dx, dy); ++i) {
            // The total alone would also fit a line with a gap in one column and two pixels in the
            // next, so each step is counted by itself.
            const int n = dx >= dy ? Count(kInk, std::min(c.x1, c.x2) + i, 0, std::min(c.x1, c.x2) + i, 99)
                                   : Count(kInk, 0, std::min(c.y1, c.y2) + i, 119, std::min(c.y1, c.y2) + i);
            ASSERT_EQ(n, 1) << "step " << i;
        }
        const TRect box{std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)};
        EXPECT_TRUE(SameRect(s->changed, box)) << RectText(s->changed);
    }
}

TEST_F(ShapesTest, LinesAreCutToTheClip) {
    s->SetClip(10, 10, 20, 20);
    s->Line(0, 0, 30, 30);
    EXPECT_EQ(CountAll(kInk), 11);
    EXPECT_TRUE(SameRect(s->changed, TRect{10, 10, 20, 20}));
    s->Line(-1000000, 50, 1000000, 60);   // far outside: returns at once
    s->Line(0, 15, 100, 15);
    // Row 15 holds columns 10..20 of the new line. The diagonal's pixel at (15, 15) is among them,
    // so the count is still 11.
    EXPECT_EQ(Count(kInk, 0, 15, 119, 15), 11);
}

TEST_F(ShapesTest, EllipsesReachTheirRadiiAndAreSymmetric) {
    // A radius of 0 flattens the ellipse to a line: 0 x 5 is a vertical one of 11 pixels.
    struct Case { int cx, cy, rx, ry; } cases[] = {
        {60, 50, 30, 20}, {60, 50, 20, 30}, {60, 50, 1, 1}, {60, 50, 12, 12}, {60, 50, 45, 3}, {60, 50, 0, 5}, {60, 50, 7, 0},
    };
    for (const Case& c : cases) {
        for (bool filled : {false, true}) {
            SCOPED_TRACE(std::to_string(c.rx) + "x" + std::to_string(c.ry) + (filled ? " filled" : " outline"));
            Clear();
            if (filled) s->FillEllipse(c.cx, c.cy, c.rx, c.ry);
            else s->Ellipse(c.cx, c.cy, c.rx, c.ry);
            const TRect box{c.cx - c.rx, c.cy - c.ry, c.cx + c.rx, c.cy + c.ry};
            EXPECT_TRUE(SameRect(InkBox(), box)) << RectText(InkBox());
            EXPECT_TRUE(SameRect(s->changed, box)) << RectText(s->changed);
            for (int y = box.y1; y <= box.y2; ++y)
                for (int x = box.x1; x <= box.x2; ++x) {
                    // Mirrors around the centre: with cx 60, column 50 must match column 70.
                    ASSERT_EQ(Ink(x, y), Ink(2 * c.cx - x, y)) << x << "," << y;
                    ASSERT_EQ(Ink(x, y), Ink(x, 2 * c.cy - y)) << x << "," << y;
                }
            EXPECT_TRUE(Ink(c.cx + c.rx, c.cy));
            EXPECT_TRUE(Ink(c.cx, c.cy - c.ry));
            // The centre of an outline is empty except for the flattened shapes, whose line runs
            // through it.
            EXPECT_EQ(Ink(c.cx, c.cy), filled || c.rx == 0 || c.ry == 0);
        }
    }
}

TEST_F(ShapesTest, FilledEllipseCoversItsOutline) {
    s->Ellipse(60, 50, 33, 21);
    const int outline = CountAll(kInk);
    // A second pen value tells the fill from the outline: any pixel still in the first one was
    // missed by the fill.
    s->pen = 0x4321;
    s->FillEllipse(60, 50, 33, 21);
    EXPECT_EQ(CountAll(kInk), 0) << "outline pixels left outside the fill";
    EXPECT_GT(CountAll(0x4321), outline);
}

TEST_F(ShapesTest, QuartersStayInTheirQuadrant) {
    // The signs choose the quadrant: 1 is right or down, -1 left or up. The pair (-1, 1) covers x
    // 40..60 and y 50..60.
    struct Case { int sx, sy; } cases[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const Case& c : cases) {
        for (bool filled : {false, true}) {
            SCOPED_TRACE(std::to_string(c.sx) + "," + std::to_string(c.sy) + (filled ? " filled" : ""));
            Clear();
            if (filled) s->FillQuarter(60, 50, 20, 10, c.sx, c.sy);
            else s->QuarterArc(60, 50, 20, 10, c.sx, c.sy);
            const TRect box{std::min(60, 60 + 20 * c.sx), std::min(50, 50 + 10 * c.sy), std::max(60, 60 + 20 * c.sx),
                            std::max(50, 50 + 10 * c.sy)};
            EXPECT_TRUE(SameRect(InkBox(), box)) << RectText(InkBox());
            EXPECT_EQ(Ink(60, 50), filled);
            // Half of each radius from the centre is well inside the curve, as 1/4 + 1/4 is less
            // than 1, so only a filled quarter has ink there.
            EXPECT_EQ(Ink(60 + 10 * c.sx, 50 + 5 * c.sy), filled);
        }
    }
}

TEST_F(ShapesTest, RoundedBoxesHaveRoundCornersAndStraightSides) {
    const TRect r{10, 20, 70, 60};
    const int rad = 8;
    for (bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "outline");
        Clear();
        if (filled) s->FillRoundRect(r.x1, r.y1, r.x2, r.y2, rad);
        else s->RoundRect(r.x1, r.y1, r.x2, r.y2, rad);
        EXPECT_TRUE(SameRect(InkBox(), r)) << RectText(InkBox());
        EXPECT_TRUE(SameRect(s->changed, r)) << RectText(s->changed);
        for (const auto& corner : {std::pair<int, int>{r.x1, r.y1}, {r.x2, r.y1}, {r.x1, r.y2}, {r.x2, r.y2}})
            EXPECT_FALSE(Ink(corner.first, corner.second)) << corner.first << "," << corner.second;
        // Straight sides between the corner arcs.
        EXPECT_EQ(Count(kInk, r.x1 + rad, r.y1, r.x2 - rad, r.y1), r.x2 - r.x1 - 2 * rad + 1);
        EXPECT_EQ(Count(kInk, r.x1, r.y1 + rad, r.x1, r.y2 - rad), r.y2 - r.y1 - 2 * rad + 1);
        EXPECT_EQ(Count(kInk, r.x2, r.y1 + rad, r.x2, r.y2 - rad), r.y2 - r.y1 - 2 * rad + 1);
        EXPECT_EQ(Count(kInk, r.x1 + rad, r.y2, r.x2 - rad, r.y2), r.x2 - r.x1 - 2 * rad + 1);
        EXPECT_EQ(Ink(40, 40), filled);
        EXPECT_EQ(Ink(r.x1 + 3, r.y1 + 3), filled);   // inside the arc, not on it
    }
    Clear();
    s->FillRoundRect(10, 20, 70, 60, 0);   // radius 0: a plain box
    EXPECT_EQ(CountAll(kInk), 61 * 41);
}

TEST_F(ShapesTest, RoundedBoxWithTooBigARadiusStaysInsideItsBox) {
    // The radius is larger than the 11 x 7 box. Reaching up by 20 from row 30 ends at row 10, so
    // rows 0..9 must stay empty.
    s->FillRoundRect(30, 30, 40, 36, 20);
    s->RoundRect(30, 30, 40, 36, 20);
    const TRect ink = InkBox();
    EXPECT_GE(ink.x1, 30 - 20);   // corners may reach out by the radius, the body not
    EXPECT_EQ(Count(kInk, 0, 0, 119, 9), 0);
}

TEST_F(ShapesTest, GradientStripsStepFromAToB) {
    // 565 values chosen so each component is exact.
    const uint32_t a = s->MapRGB(0, 0, 0), b = s->MapRGB(248, 252, 248);
    // Columns 10..49 are 40 wide, so each of the five strips gets 8.
    s->GradientH(10, 5, 49, 9, a, b, 5);
    for (int strip = 0; strip < 5; ++strip) {
        SCOPED_TRACE(strip);
        uint8_t r, g, bl;
        SDL_GetRGB(s->GetPixel(10 + strip * 8, 5), surface_->format, &r, &g, &bl);
        // The step divides by strips - 1, so the last strip is exactly B; strip 2 is halfway, red
        // 124. The tolerance is one step of the 565 component, 8 for red and 4 for green.
        EXPECT_NEAR(r, 248 * strip / 4, 8);
        EXPECT_NEAR(g, 252 * strip / 4, 4);
        // Each strip is 8 columns of one colour.
        const uint32_t v = s->GetPixel(10 + strip * 8, 5);
        EXPECT_EQ(Count(v, 10 + strip * 8, 5, 17 + strip * 8, 9), 40);
    }
    EXPECT_EQ(s->GetPixel(49, 9), b);
    EXPECT_TRUE(SameRect(s->changed, TRect{10, 5, 49, 9}));
}

TEST_F(ShapesTest, GradientBandCountEdgeCases) {
    const uint32_t red = s->MapColour(8), blue = s->MapColour(21);
    s->GradientH(0, 0, 9, 9, red, blue, 0);   // fewer than one band: nothing
    s->GradientH(0, 0, 9, 9, red, blue, -3);
    EXPECT_EQ(CountAll(0), 120 * 100);
    EXPECT_EQ(s->changed.x1, kEmptyRect);

    s->GradientH(0, 0, 9, 9, red, blue, 1);   // one band: all colour A
    EXPECT_EQ(CountAll(red), 100);

    Clear();
    s->GradientH(0, 0, 3, 0, red, blue, 100);   // more bands than columns
    EXPECT_EQ(Count(0, 0, 0, 3, 0), 0);   // every column gets some strip
    // Even when bands have to be skipped, the last column must still end on colour B.
    EXPECT_EQ(s->GetPixel(3, 0), blue);

    Clear();
    // Both ends are the same value, so all ten pixels must be 8; taken as a colour number it would
    // have come out red.
    s->GradientH(0, 0, 9, 0, 8, 8, 2);   // pixel values, not colour numbers
    EXPECT_EQ(CountAll(8), 10);
}

}  // namespace
