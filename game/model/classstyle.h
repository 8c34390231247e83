// The look shared by the class overview on screen and on the printed page:
// the colour scale of the share right at the first try, and one line style
// per operation for the weekly charts.
#pragma once
#include <cstdint>

#include "game/model/classfigures.h"

// Four bands, orange to purple, light in the middle: apart for red-green
// and blue-yellow colour blindness alike and by lightness at the ends;
// each with the text colour that reads on it.
struct TScaleBand {
    int lowest;   // percent
    uint8_t r, g, b;
    bool darkText;
};
constexpr int kBandCount = 4;
constexpr TScaleBand kScaleBands[kBandCount] = {
    {0, 0xE6, 0x61, 0x01, true},
    {50, 0xFD, 0xB8, 0x63, true},
    {70, 0xB2, 0xAB, 0xD2, true},
    {90, 0x5E, 0x3C, 0x99, false},
};

inline const TScaleBand& BandOf(int percent) {
    int i = kBandCount - 1;
    while (i > 0 && percent < kScaleBands[i].lowest) --i;
    return kScaleBands[i];
}

// A colour of a palette made for colour-blind readers and a marker shape,
// so the series are told apart in grey print too.
enum TMarker : int { kMarkerSquare, kMarkerCircle, kMarkerTriangle, kMarkerCross, kMarkerDiamond };
struct TSeriesStyle {
    uint8_t r, g, b;
    TMarker marker;
};
constexpr TSeriesStyle kSeriesStyles[kOperationCount] = {
    {0x00, 0x72, 0xB2, kMarkerSquare},     // blue
    {0xE6, 0x9F, 0x00, kMarkerCircle},     // orange
    {0x00, 0x9E, 0x73, kMarkerTriangle},   // bluish green
    {0xCC, 0x79, 0xA7, kMarkerCross},      // reddish purple
    {0x56, 0xB4, 0xE9, kMarkerDiamond},    // sky blue
};
