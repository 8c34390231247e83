#include "app/placeholdercontext.h"

#include "platform/config.h"
#include "platform/screen.h"

namespace {

// Pixel value of a palette entry on the screen's surface.
uint32_t PaletteColour(int index) {
    if (screen->palettised) return static_cast<uint32_t>(index);
    const uint8_t* rgb = &palette[index * 4];
    return screen->MapRGB(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

void TPlaceholderContext::Start() {
    if (!screen) return;
    screen->ResetClip();
    screen->FillViewport(PaletteColour(255));
    const uint8_t* bg = &palette[255 * 4];
    // Dark text on a light background, light text on a dark one.
    bool light = bg[0] * 3 + bg[1] * 6 + bg[2] > 1280;
    screen->pen = light ? screen->MapRGB(0, 0, 0) : screen->MapRGB(255, 255, 255);
    if (screen->palettised) screen->pen = light ? 0 : 15;
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    screen->DrawText(screen->width / 2, screen->height / 2, GetText(0, 1));
}
