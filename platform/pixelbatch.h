// Direct pixel access for the drawing layer's own operations (not for
// screens or widgets, which draw through TScreen).
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

#include "platform/screen.h"

// Raw pixel of a surface at surface coordinates; the caller has locked it
// and checked the position.
inline uint32_t ReadSurfacePixel(const SDL_Surface* s, int x, int y) {
    const int bpp = s->format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
    switch (bpp) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const uint16_t*>(p);
    case 3:
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN) return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    default: return *reinterpret_cast<const uint32_t*>(p);
    }
}

inline void WriteSurfacePixel(SDL_Surface* s, int x, int y, uint32_t pixel) {
    const int bpp = s->format->BytesPerPixel;
    uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * bpp;
    switch (bpp) {
    case 1: *p = uint8_t(pixel); break;
    case 2: *reinterpret_cast<uint16_t*>(p) = uint16_t(pixel); break;
    case 3:
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
            p[0] = uint8_t(pixel >> 16); p[1] = uint8_t(pixel >> 8); p[2] = uint8_t(pixel);
        } else {
            p[0] = uint8_t(pixel); p[1] = uint8_t(pixel >> 8); p[2] = uint8_t(pixel >> 16);
        }
        break;
    default: *reinterpret_cast<uint32_t*>(p) = pixel; break;
    }
}

// Locks the screen once for a run of pixel writes in one colour, cuts every
// write to the clip, and on destruction unlocks and marks the bounding box
// of what was actually written.
class TPixelBatch {
public:
    TPixelBatch(TScreen& s, uint32_t pixel) : s_(s), pixel_(pixel) { s_.Lock(); }
    ~TPixelBatch() {
        s_.Unlock();
        if (x1_ <= x2_) s_.MarkChanged(x1_, y1_, x2_, y2_);
    }
    TPixelBatch(const TPixelBatch&) = delete;
    TPixelBatch& operator=(const TPixelBatch&) = delete;

    void Plot(int x, int y) {
        const TRect& c = s_.clip;
        if (x < c.x1 || x > c.x2 || y < c.y1 || y > c.y2) return;
        WriteSurfacePixel(s_.surface, x + s_.originX, y + s_.originY, pixel_);
        Grow(x, y, x, y);
    }
    // Row y from xa to xb (either order), both included.
    void Span(int xa, int xb, int y) {
        const TRect& c = s_.clip;
        if (xa > xb) { int t = xa; xa = xb; xb = t; }
        if (y < c.y1 || y > c.y2) return;
        if (xa < c.x1) xa = c.x1;
        if (xb > c.x2) xb = c.x2;
        if (xa > xb) return;
        for (int x = xa; x <= xb; ++x) WriteSurfacePixel(s_.surface, x + s_.originX, y + s_.originY, pixel_);
        Grow(xa, y, xb, y);
    }

private:
    void Grow(int xa, int ya, int xb, int yb) {
        if (x1_ > x2_) { x1_ = xa; y1_ = ya; x2_ = xb; y2_ = yb; return; }
        if (xa < x1_) x1_ = xa;
        if (ya < y1_) y1_ = ya;
        if (xb > x2_) x2_ = xb;
        if (yb > y2_) y2_ = yb;
    }
    TScreen& s_;
    uint32_t pixel_;
    int x1_ = 0, y1_ = 0, x2_ = -1, y2_ = -1;
};
