// Display metrics: the drawing area's size, the design-to-screen scale and
// the resolution index that picks the pictures made for it. One record,
// written only through SetDisplaySize (the screen keeps it equal to its own
// size); everything else reads it.
#pragma once

struct DisplayMetrics {
    int resolutionIndex;   // 1: 640x480, 2: 800x600, 3: 1024x768
    int width;
    int height;
    int scaleNum;          // design (640x480) to screen: scaleNum / scaleDen
    int scaleDen;
};

const DisplayMetrics& Display();
// Read-only views of the record's fields.
extern const int& ResolutionIndex;
extern const int& screenWidth;
extern const int& screenHeight;
extern const int& scaleNum;
extern const int& scaleDen;

// The one writer: a drawing area 640, 800 or 1024 pixels wide is mode 1, 2
// or 3 with scale 1/1, 5/4 or 8/5; any other width is mode 1 at 1/1.
void SetDisplaySize(int width, int height);
// The standard mode `index` (1..3; anything else counts as 1).
void SetDisplayMode(int index);

// Design coordinates to screen pixels and back, truncating toward zero.
int ScaleToScreen(int v);
int ScaleToDesign(int v);
void ScaleRectToScreen(int* x, int* y, int* w, int* h);
