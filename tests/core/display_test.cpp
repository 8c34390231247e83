// The display metrics: one record, its setter and the design-to-screen scale.
#include <gtest/gtest.h>

#include "core/display.h"

namespace {

class DisplayTest : public ::testing::Test {
protected:
    void TearDown() override { SetDisplayMode(1); }
};

TEST_F(DisplayTest, DesignToScreen) {
    struct Case {
        int mode, v, screenValue, designValue;
    };
    const Case cases[] = {
        {1, 100, 100, 100}, {2, 100, 125, 100}, {3, 100, 160, 100},
        {2, 3, 3, 2},       {3, 3, 4, 2},       {2, -3, -3, -2},
    };
    for (const Case& c : cases) {
        SetDisplayMode(c.mode);
        int x = c.v, y = c.v, w = c.v, h = c.v;
        ScaleRectToScreen(&x, &y, &w, &h);
        EXPECT_EQ(ScaleToScreen(c.v), c.screenValue) << "mode " << c.mode << " of " << c.v;
        EXPECT_EQ(x, c.screenValue) << "mode " << c.mode << " of " << c.v;
        EXPECT_EQ(w, c.screenValue) << "mode " << c.mode << " of " << c.v;
        EXPECT_EQ(ScaleToDesign(c.screenValue), c.designValue) << "mode " << c.mode << " of " << c.v;
    }
}

// The index, the size and the scale always change together, whichever way
// the record is set; every view reads the same record.
TEST_F(DisplayTest, SizeAndModeSetTheWholeRecord) {
    struct Case {
        const char* how;
        int mode;            // 0: set by size
        int width, height;   // the size given, or expected from the mode
        int index, num, den;
    };
    const Case cases[] = {
        {"mode 1", 1, 640, 480, 1, 1, 1},        {"mode 2", 2, 800, 600, 2, 5, 4},
        {"mode 3", 3, 1024, 768, 3, 8, 5},       {"mode 7 counts as 1", 7, 640, 480, 1, 1, 1},
        {"800 wide", 0, 800, 600, 2, 5, 4},      {"1024 wide", 0, 1024, 768, 3, 8, 5},
        {"a small offscreen", 0, 200, 100, 1, 1, 1}, {"640 wide, any height", 0, 640, 400, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SetDisplayMode(3);   // a different record before every case
        if (c.mode)
            SetDisplayMode(c.mode);
        else
            SetDisplaySize(c.width, c.height);
        EXPECT_EQ(ResolutionIndex, c.index) << c.how;
        EXPECT_EQ(screenWidth, c.width) << c.how;
        EXPECT_EQ(screenHeight, c.height) << c.how;
        EXPECT_EQ(scaleNum, c.num) << c.how;
        EXPECT_EQ(scaleDen, c.den) << c.how;
        EXPECT_EQ(Display().width, c.width) << c.how;
        EXPECT_EQ(Display().resolutionIndex, c.index) << c.how;
    }
}

}  // namespace
