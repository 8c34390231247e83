/*
 * Shows one picture, loaded from an archive or handed in through SetImage, centered in its bounds.
 * The ownership flag kept with the picture decides whether replacing it or destroying the view
 * frees the surface.
 */
#include "ui/image.h"

#include "platform/joinfile.h"
#include "ui/button.h"
#include "ui/theme.h"

TImage::TImage(int ax1, int ay1, int ax2, int ay2, uint32_t opts, int group, int number)
    : TImage(ax1, ay1, ax2, ay2, opts, nullptr, group, number) {}

TImage::TImage(int ax1, int ay1, int ax2, int ay2, uint32_t opts, TJoinFile* archive, int group, int number)
    : TView(ax1, ay1, ax2, ay2, opts) {
    kind = kKindImage;
    state &= ~(Selectable | Framed);
    state |= Sunken;
    // The upper bound guards the 16-bit cast, which would turn 65536 into group 0.
    if (group >= 0 && group <= 0xFFFF) SetImage(LoadImage(archive, static_cast<uint16_t>(group), number), true);
}

void TImage::SetImage(SDL_Surface* img, bool owned) {
    // Passing the current surface again frees nothing, so a call can change its ownership alone.
    if (ownsImage && image && image != img) SDL_FreeSurface(image);
    image = img;
    ownsImage = owned ? 1 : 0;
    if (image && !(options & Opaque) && screen) screen->SetColourKey(image, kKeyTopLeft);
}

TImage::~TImage() {
    if (ownsImage && image) SDL_FreeSurface(image);
}

void TImage::Draw() {
    if (!screen) return;
    if (!(options & NoFrame)) TView::Draw();
    if (image) screen->BlitCentered((x1 + x2 + 1) / 2, (y1 + y2 + 1) / 2, image);
    if (!(options & (NoFrame | NoGreying)) && !Theme().Lit(state)) DrawGreying(x1, y1, x2, y2, bevel);
}
