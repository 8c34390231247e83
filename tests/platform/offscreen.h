// A TScreen drawing into an offscreen 16-bit surface, for screen tests.
#pragma once
#include <gtest/gtest.h>
#include <SDL/SDL.h>

#include <string>

#include "platform/screen.h"

class OffscreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SDL_Init(SDL_INIT_VIDEO); }

    // A surface of w x h pixels (16 bits: RGB 565) cleared to 0, and a
    // screen whose drawing area is the whole surface.
    void Make(int w, int h, int bpp = 16) {
        Drop();
        if (bpp == 16)
            surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
        else if (bpp > 16)
            surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        else
            surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, 0, 0, 0, 0);
        ASSERT_NE(surface_, nullptr);
        s = new TScreen(surface_, w, h);
        screen = s;
    }
    void SetUp() override { Make(64, 48); }
    void TearDown() override { Drop(); }
    void Drop() {
        delete s;
        s = nullptr;
        screen = nullptr;
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }

    // Pixels of value v inside the inclusive rectangle.
    int Count(uint32_t v, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += s->GetPixel(x, y) == v;
        return n;
    }
    int CountAll(uint32_t v) { return Count(v, 0, 0, s->width - 1, s->height - 1); }
    // Bounding box of the pixels that are not 0; x1 > x2 when there are none.
    TRect InkBox() {
        TRect r{s->width, s->height, -1, -1};
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
                if (s->GetPixel(x, y) != 0) {
                    if (x < r.x1) r.x1 = x;
                    if (y < r.y1) r.y1 = y;
                    if (x > r.x2) r.x2 = x;
                    if (y > r.y2) r.y2 = y;
                }
        return r;
    }
    // Writes the surface as BMP under the build tree (to look at a failure).
    void Save(const std::string& name) {
        const char* dir = getenv("DORVA_BINARY_DIR");
        SDL_SaveBMP(surface_, ((dir ? std::string(dir) : std::string(".")) + "/" + name + ".bmp").c_str());
    }

    SDL_Surface* surface_ = nullptr;
    TScreen* s = nullptr;
};

inline std::string RectText(const TRect& r) {
    return "(" + std::to_string(r.x1) + "," + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) + "," +
           std::to_string(r.y2) + ")";
}

inline bool SameRect(const TRect& a, const TRect& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
