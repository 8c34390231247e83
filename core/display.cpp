/*
 * Holds the current screen size and the fraction that turns 640x480 design coordinates into
 * pixels. The public references alias one struct, so they follow each SetDisplaySize at once.
 */
#include "core/display.h"

namespace {

struct Mode {
    int width, height, num, den;
};
constexpr Mode kModes[3] = {{640, 480, 1, 1}, {800, 600, 5, 4}, {1024, 768, 8, 5}};

DisplayMetrics metrics = {1, 640, 480, 1, 1};

}  // namespace

const int& ResolutionIndex = metrics.resolutionIndex;
const int& screenWidth = metrics.width;
const int& screenHeight = metrics.height;
const int& scaleNum = metrics.scaleNum;
const int& scaleDen = metrics.scaleDen;

const DisplayMetrics& Display() { return metrics; }

void SetDisplaySize(int width, int height) {
    // Only the width is looked up; an unlisted one keeps index 1 and scale 1/1.
    metrics = {1, width, height, 1, 1};
    for (int i = 0; i < 3; i++) {
        if (kModes[i].width == width) {
            metrics.resolutionIndex = i + 1;
            metrics.scaleNum = kModes[i].num;
            metrics.scaleDen = kModes[i].den;
        }
    }
}

void SetDisplayMode(int index) {
    const Mode& m = kModes[index >= 1 && index <= 3 ? index - 1 : 0];
    SetDisplaySize(m.width, m.height);
}

// Division truncates: at 800 wide, 7 becomes 35 / 4 = 8, and ScaleToDesign turns 8 into 6.
int ScaleToScreen(int v) { return v * scaleNum / scaleDen; }

int ScaleToDesign(int v) { return v * scaleDen / scaleNum; }

void ScaleRectToScreen(int* x, int* y, int* w, int* h) {
    *x = ScaleToScreen(*x);
    *y = ScaleToScreen(*y);
    *w = ScaleToScreen(*w);
    *h = ScaleToScreen(*h);
}
