/*
 * Draws fills, frames, pixels and images on one SDL surface and tracks which part of it must be
 * shown. Callers use drawing-area coordinates; originX and originY are added as late as possible,
 * when a rectangle or pixel reaches SDL or raw memory. Both constructors end in Init, which sets
 * the origin and bounds_ before the first clip is made from them. Drawing is cut to clip, the
 * marking calls grow changed, and ShowChanged sends that one rectangle to the display and empties
 * it.
 */
#include "platform/screen.h"

#include <SDL/SDL_ttf.h>

#include "core/display.h"
#include "platform/font.h"
#include "platform/keyedcopy.h"
#include "platform/pixelbatch.h"

TScreen* screen = nullptr;
uint8_t palette[1024] = {};

namespace {

// Colour numbers 1..31 on a surface that is not palettised (red, green, blue).
constexpr uint8_t kColourTable[31][3] = {
    {63, 63, 63},    {127, 127, 127}, {191, 191, 191}, {255, 255, 0},   {255, 215, 0},
    {255, 160, 0},   {255, 100, 0},   {255, 0, 0},     {127, 0, 0},     {165, 42, 42},
    {180, 100, 0},   {220, 160, 0},   {255, 160, 122}, {255, 200, 160}, {255, 255, 255},
    {255, 191, 203}, {238, 130, 238}, {255, 105, 180}, {255, 0, 255},   {160, 32, 240},
    {4, 4, 255},     {0, 127, 255},   {105, 155, 175}, {0, 127, 127},   {0, 100, 0},
    {0, 168, 0},     {0, 220, 0},     {0, 255, 0},     {127, 255, 212}, {0, 255, 255},
    {180, 255, 255},
};

void Order(int& a, int& b) {
    if (a > b) {
        const int t = a;
        a = b;
        b = t;
    }
}

// Cuts r to limit; false when nothing is left.
bool Intersect(TRect& r, const TRect& limit) {
    // The cut is written back even when the result is false, leaving r with crossed corners.
    // Corners that arrive reversed stay reversed, so they count as empty too.
    if (r.x1 < limit.x1) r.x1 = limit.x1;
    if (r.y1 < limit.y1) r.y1 = limit.y1;
    if (r.x2 > limit.x2) r.x2 = limit.x2;
    if (r.y2 > limit.y2) r.y2 = limit.y2;
    return r.x1 <= r.x2 && r.y1 <= r.y2;
}

// r is already inside the surface, so every field fits SDL's 16-bit rectangle.
SDL_Rect ToSdl(const TRect& r, int ox, int oy) {
    SDL_Rect s;
    s.x = Sint16(r.x1 + ox);
    s.y = Sint16(r.y1 + oy);
    // Corners are inclusive, hence the + 1: x1 = 3 and x2 = 7 give a width of 5.
    s.w = Uint16(r.x2 - r.x1 + 1);
    s.h = Uint16(r.y2 - r.y1 + 1);
    return s;
}

}  // namespace

TScreen::TScreen(SDL_Surface* target, int w, int h) {
    surface = target;
    // ownsMode_ stays false on this path, so the destructor doesn't clear the caller's pixels.
    video_ = target == SDL_GetVideoSurface();
    Init(w, h);
}

void TScreen::Init(int w, int h) {
    width = w;
    height = h;
    // Screens lay themselves out by the display metrics: they follow the
    // drawing area, so the two can never disagree.
    SetDisplaySize(w, h);
    // Centres the area: 800 x 600 on a 1920 x 1080 surface starts at (560, 240). The origin turns
    // negative when the area is larger than the surface.
    originX = (surface->w - w) / 2;
    originY = (surface->h - h) / 2;
    // The engine is reference-counted: every screen and every open
    // TrueType face holds one start.
    TTF_Init();
    font = nullptr;
    hAlign = 0;
    vAlign = 0;
    pen = 0;
    palettised = surface->format->BitsPerPixel < 9 ? 1 : 0;
    changed = TRect{kEmptyRect, 0, 0, 0};
    viewport = TRect{0, 0, w - 1, h - 1};
    bounds_ = viewport;
    // The limit is the surface seen in drawing-area coordinates. An area 800 wide on a surface 640
    // wide has originX = -80, so the columns that can be drawn are 80..719.
    Intersect(bounds_, TRect{-originX, -originY, surface->w - originX - 1, surface->h - originY - 1});
    lockCount = 0;
    // Needs viewport, bounds_ and the origin, so it comes after all three.
    ResetClip();
}

TScreen::~TScreen() {
    if (ownsMode_) {
        // Runs while clip and the SDL clip are still in force, so only the clip area is cleared.
        FillRectMarked(clip.x1, clip.y1, clip.x2, clip.y2, 0);
        ShowChanged();
    }
    while (lockCount > 0) Unlock();
    ForgetTextRenders();
    SDL_SetClipRect(surface, nullptr);
    TTF_Quit();
    // Destroying a second, offscreen screen must not clear the global pointer to the main one.
    if (screen == this) screen = nullptr;
}

// The corners must be in order, as a reversed pair marks nothing. The result is one bounding box,
// so two small marks far apart also cover everything between them.
void TScreen::MarkChanged(int x1, int y1, int x2, int y2) {
    TRect r{x1, y1, x2, y2};
    if (!Intersect(r, clip)) return;
    if (changed.x1 == kEmptyRect) {
        changed = r;
        return;
    }
    if (r.x1 < changed.x1) changed.x1 = r.x1;
    if (r.y1 < changed.y1) changed.y1 = r.y1;
    if (r.x2 > changed.x2) changed.x2 = r.x2;
    if (r.y2 > changed.y2) changed.y2 = r.y2;
}

void TScreen::ShowChanged() {
    if (changed.x1 == kEmptyRect) return;
    // Copied and emptied first, so the marks are dropped even when nothing can be shown. The cut
    // to bounds_ matters because SDL_UpdateRect does no clipping of its own.
    TRect r = changed;
    changed.x1 = kEmptyRect;
    if (video_ && Intersect(r, bounds_))
        SDL_UpdateRect(surface, r.x1 + originX, r.y1 + originY, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
}

void TScreen::ShowRect(int x1, int y1, int x2, int y2) {
    if (!video_) return;
    Order(x1, x2);
    Order(y1, y2);
    TRect r{x1, y1, x2, y2};
    if (Intersect(r, bounds_))
        SDL_UpdateRect(surface, r.x1 + originX, r.y1 + originY, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
}

// When nothing is left, clip keeps crossed corners. Every later Intersect against it then fails,
// which blocks drawing and marking until a new clip is set.
void TScreen::SetClip(int x1, int y1, int x2, int y2) {
    clip = TRect{x1, y1, x2, y2};
    if (Intersect(clip, bounds_)) {
        SDL_Rect r = ToSdl(clip, originX, originY);
        SDL_SetClipRect(surface, &r);
    } else {
        SDL_Rect none = {0, 0, 0, 0};
        SDL_SetClipRect(surface, &none);
    }
}

void TScreen::ResetClip() { SetClip(viewport.x1, viewport.y1, viewport.x2, viewport.y2); }

void TScreen::Lock() {
    // The count rises even on surfaces that need no lock, so each Lock pairs with one Unlock. SDL
    // is asked only at the outermost level.
    if (lockCount++ > 0 || !SDL_MUSTLOCK(surface)) return;
    while (SDL_LockSurface(surface) < 0) SDL_Delay(10);
}

void TScreen::Unlock() {
    if (lockCount == 0) return;
    if (--lockCount == 0 && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

uint32_t TScreen::MapRGB(uint8_t r, uint8_t g, uint8_t b) const { return SDL_MapRGB(surface->format, r, g, b); }

uint32_t TScreen::MapColour(uint32_t n) const {
    // Colour 5 reads row 4 of the table, (255, 215, 0). Zero passes through unchanged, so it can't
    // index before the first row.
    if (palettised || n < 1 || n > 31) return n;
    const uint8_t* c = kColourTable[n - 1];
    return MapRGB(c[0], c[1], c[2]);
}

void TScreen::SetPalette(const uint8_t* entries) {
    if (!entries || !surface->format->palette) return;
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i].r = entries[4 * i];
        colours[i].g = entries[4 * i + 1];
        colours[i].b = entries[4 * i + 2];
        colours[i].unused = 0;
    }
    SDL_SetPalette(surface, SDL_LOGPAL | SDL_PHYSPAL, colours, 0, 256);
}

// A corner code is replaced by the pixel found in that corner, read in the image's own format. Any
// other key is taken as a raw pixel value. If the image is empty or can't be locked, its key stays
// as it was.
void TScreen::SetColourKey(SDL_Surface* image, uint32_t key) const {
    if (!image || key == kKeyNone) return;
    if (key == kKeyTopLeft || key == kKeyTopRight || key == kKeyBottomLeft || key == kKeyBottomRight) {
        if (image->w < 1 || image->h < 1) return;
        const int x = (key == kKeyTopRight || key == kKeyBottomRight) ? image->w - 1 : 0;
        const int y = (key == kKeyBottomLeft || key == kKeyBottomRight) ? image->h - 1 : 0;
        if (SDL_MUSTLOCK(image) && SDL_LockSurface(image) < 0) return;
        key = ReadSurfacePixel(image, x, y);
        if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
    }
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, key);
}

// Copies the screen's pixel format and palette, so pixel values mean the same on both surfaces.
// The screen keeps no pointer to the result; the caller has to free it.
SDL_Surface* TScreen::CreateSurface(int w, int h) const {
    if (w < 1 || h < 1) return nullptr;
    const SDL_PixelFormat* f = surface->format;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
    if (s && f->palette && s->format->palette)
        SDL_SetPalette(s, SDL_LOGPAL, f->palette->colors, 0, f->palette->ncolors);
    return s;
}

// Expects ordered corners, since a reversed pair is taken as empty. The public fills call Order
// first for this reason.
bool TScreen::RawFill(int x1, int y1, int x2, int y2, uint32_t pixel) {
    TRect r{x1, y1, x2, y2};
    if (!Intersect(r, clip)) return false;
    SDL_Rect s = ToSdl(r, originX, originY);
    SDL_FillRect(surface, &s, pixel);
    return true;
}

void TScreen::FillRect(int x1, int y1, int x2, int y2, uint32_t colour) {
    Order(x1, x2);
    Order(y1, y2);
    // Nothing is marked here, so ShowChanged won't include this fill unless another call marks the
    // area.
    RawFill(x1, y1, x2, y2, MapColour(colour));
}

void TScreen::FillRectMarked(int x1, int y1, int x2, int y2, uint32_t colour) {
    Order(x1, x2);
    Order(y1, y2);
    if (RawFill(x1, y1, x2, y2, MapColour(colour))) MarkChanged(x1, y1, x2, y2);
}

void TScreen::FillViewport(uint32_t colour) { FillRectMarked(viewport.x1, viewport.y1, viewport.x2, viewport.y2, colour); }

void TScreen::FrameRect(int x1, int y1, int x2, int y2) {
    Order(x1, x2);
    Order(y1, y2);
    // The four corner pixels are filled twice, which is harmless with an opaque value. The mark
    // below covers the whole box, inside included.
    RawFill(x1, y1, x2, y1, pen);
    RawFill(x1, y2, x2, y2, pen);
    RawFill(x1, y1, x1, y2, pen);
    RawFill(x2, y1, x2, y2, pen);
    MarkChanged(x1, y1, x2, y2);
}

void TScreen::PutPixel(int x, int y, uint32_t colour) {
    TPixelBatch batch(*this, colour);
    batch.Plot(x, y);
}

uint32_t TScreen::GetPixel(int x, int y) {
    const int sx = x + originX, sy = y + originY;
    // Tested against the surface and not the clip, so pixels in the margins around the drawing
    // area can be read as well.
    if (sx < 0 || sy < 0 || sx >= surface->w || sy >= surface->h) return 0;
    Lock();
    const uint32_t v = ReadSurfacePixel(surface, sx, sy);
    Unlock();
    return v;
}

void TScreen::Blit(int x, int y, SDL_Surface* image) {
    if (image) BlitPart(0, 0, image->w, image->h, x, y, image);
}

void TScreen::BlitCentered(int x, int y, SDL_Surface* image) {
    // An image 5 wide covers x - 2..x + 2, one 4 wide x - 2..x + 1.
    if (image) Blit(x - image->w / 2, y - image->h / 2, image);
}

void TScreen::BlitPart(int sx, int sy, int w, int h, int x, int y, SDL_Surface* image) {
    if (!image || w < 1 || h < 1) return;
    // Cut the source to the image, then the target to the clip, moving the
    // other side along, so SDL only ever sees in-range rectangles.
    TRect src{sx, sy, sx + w - 1, sy + h - 1};
    if (!Intersect(src, TRect{0, 0, image->w - 1, image->h - 1})) return;
    // With sx = -3 and x = 0 the source is cut to start at 0 and the target moves to 3.
    TRect dst{x + (src.x1 - sx), y + (src.y1 - sy), 0, 0};
    dst.x2 = dst.x1 + (src.x2 - src.x1);
    dst.y2 = dst.y1 + (src.y2 - src.y1);
    const TRect whole = dst;
    if (!Intersect(dst, clip)) return;
    // Continuing that case, a clip starting at 8 moves dst.x1 from 3 to 8, and src.x1 follows from
    // 0 to 5.
    src.x1 += dst.x1 - whole.x1;
    src.y1 += dst.y1 - whole.y1;
    src.x2 = src.x1 + (dst.x2 - dst.x1);
    src.y2 = src.y1 + (dst.y2 - dst.y1);
    if (CanCopyKeyed16(image, surface)) {
        Lock();
        // Checked after Lock because a surface that needs locking may have a valid pixel pointer
        // only while locked.
        if (surface->pixels) {
            const int w = src.x2 - src.x1 + 1;
            const uint16_t key = static_cast<uint16_t>(image->format->colorkey);
            for (int row = 0; row <= src.y2 - src.y1; ++row) {
                // The pitch counts bytes, so the row offset is added before the cast; the column
                // is added after it and counts 16-bit pixels.
                const uint16_t* from = reinterpret_cast<const uint16_t*>(
                    static_cast<const uint8_t*>(image->pixels) + (src.y1 + row) * image->pitch) + src.x1;
                uint16_t* to = reinterpret_cast<uint16_t*>(
                    static_cast<uint8_t*>(surface->pixels) + (dst.y1 + originY + row) * surface->pitch) +
                    dst.x1 + originX;
                CopyKeyedRow16(from, to, w, key);
            }
        }
        Unlock();
    } else {
        SDL_Rect s = ToSdl(src, 0, 0);
        SDL_Rect d = ToSdl(dst, originX, originY);
        SDL_BlitSurface(image, &s, surface, &d);
    }
    MarkChanged(dst.x1, dst.y1, dst.x2, dst.y2);
}

// Reads from the whole surface regardless of clip. Parts of the area that lie off the surface
// leave the matching pixels of into untouched.
void TScreen::GrabRect(int x, int y, SDL_Surface* into) {
    if (!into || into->w < 1 || into->h < 1) return;
    TRect src{x, y, x + into->w - 1, y + into->h - 1};
    const TRect whole = src;
    if (!Intersect(src, TRect{-originX, -originY, surface->w - originX - 1, surface->h - originY - 1})) return;
    SDL_Rect s = ToSdl(src, originX, originY);
    // Only the position counts here: SDL takes the size of a blit from the source rectangle.
    SDL_Rect d = ToSdl(TRect{src.x1 - whole.x1, src.y1 - whole.y1, 0, 0}, 0, 0);
    SDL_BlitSurface(surface, &s, into, &d);
}
