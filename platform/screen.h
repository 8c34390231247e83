// The program's one drawing surface.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

class TFont;

// Rectangles are inclusive corners (x1, y1, x2, y2) in drawing-area pixels.
struct TRect {
    int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

// Special keys of SetColourKey.
constexpr uint32_t kKeyNone = 0xFE000000u;
constexpr uint32_t kKeyTopLeft = 0xFD000000u;
constexpr uint32_t kKeyTopRight = 0xFC000000u;
constexpr uint32_t kKeyBottomLeft = 0xFB000000u;
constexpr uint32_t kKeyBottomRight = 0xFA000000u;

constexpr int32_t kEmptyRect = 30583;   // changed.x1 of an empty rectangle

// Horizontal anchors (hAlign) and vertical anchors (vAlign) of DrawText.
constexpr uint8_t kAlignLeft = 0;
constexpr uint8_t kAlignCenter = 1;
constexpr uint8_t kAlignRight = 2;
constexpr uint8_t kAlignBottom = 0;
constexpr uint8_t kAlignMiddle = 1;
constexpr uint8_t kAlignTop = 2;

class TScreen {
public:
    uint32_t pen = 0;
    int32_t width = 0, height = 0;
    TFont* font = nullptr;        // default font; not owned
    uint8_t hAlign = 0, vAlign = 0;
    uint8_t palettised = 0;
    int32_t originX = 0, originY = 0;
    SDL_Surface* surface = nullptr;
    TRect changed;                // x1 == kEmptyRect: empty
    TRect viewport;
    TRect clip;
    uint32_t lockCount = 0;

    // Sets the video mode (falls back to a window once, then FatalError).
    // Destroying it clears the clip area to colour 0 and shows it.
    TScreen(int width, int height, int bitsPerPixel, uint32_t flags);
    // Draws on an existing surface (tests, offscreen rendering); the surface
    // is not owned and is left as it is at destruction. Unless it is the
    // video surface, ShowChanged then only empties the changed rectangle
    // and ShowRect does nothing.
    TScreen(SDL_Surface* target, int width, int height);
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;
    ~TScreen();

    // Grows `changed` by the part of the rectangle inside `clip`.
    void MarkChanged(int x1, int y1, int x2, int y2);
    void ShowChanged();
    void ShowRect(int x1, int y1, int x2, int y2);
    // The clip kept is the given one cut to the drawing area (and to the
    // surface), so nothing can be drawn outside them.
    void SetClip(int x1, int y1, int x2, int y2);
    void ResetClip();
    // Nested surface lock for direct pixel access (counted in lockCount);
    // every pixel operation below locks by itself, once per call.
    void Lock();
    void Unlock();

    uint32_t MapRGB(uint8_t r, uint8_t g, uint8_t b) const;
    // Colour numbers 1..31 to pixel values on a non-palettised surface;
    // any other value (and every value on a palettised one) is returned as is.
    uint32_t MapColour(uint32_t n) const;
    void SetPalette(const uint8_t* entries);   // 256 x (r, g, b, unused)
    void SetColourKey(SDL_Surface* image, uint32_t key) const;
    SDL_Surface* CreateSurface(int w, int h) const;

    // Fills take a colour argument that goes through MapColour; everything
    // drawn in `pen` (outlines, lines, ellipses, round boxes, text) uses the
    // pen as a raw pixel value.
    void FillRect(int x1, int y1, int x2, int y2, uint32_t colour);
    void FillRectMarked(int x1, int y1, int x2, int y2, uint32_t colour);
    void FillViewport(uint32_t colour);
    void FrameRect(int x1, int y1, int x2, int y2);
    void Line(int x1, int y1, int x2, int y2);
    void PutPixel(int x, int y, uint32_t colour);
    uint32_t GetPixel(int x, int y);   // raw value; 0 outside the surface
    void Ellipse(int cx, int cy, int rx, int ry);
    void FillEllipse(int cx, int cy, int rx, int ry);
    void QuarterArc(int cx, int cy, int rx, int ry, int sx, int sy);
    void FillQuarter(int cx, int cy, int rx, int ry, int sx, int sy);
    void RoundRect(int x1, int y1, int x2, int y2, int r);
    void FillRoundRect(int x1, int y1, int x2, int y2, int r);
    // Vertical strips blending pixel value A into pixel value B, component
    // by component. One band is the whole rectangle in A (there is no step
    // to take); fewer than one draws nothing.
    void GradientH(int x1, int y1, int x2, int y2, uint32_t colourA, uint32_t colourB, int bands);
    void Blit(int x, int y, SDL_Surface* image);
    void BlitCentered(int x, int y, SDL_Surface* image);
    void BlitPart(int sx, int sy, int w, int h, int x, int y, SDL_Surface* image);
    // Copies the area at (x, y) of the size of `into` into it; `into`
    // should have no colour key or alpha so the copy is exact.
    void GrabRect(int x, int y, SDL_Surface* into);

    int TextWidth(const char* text) const;
    int LineSkip() const;
    int Ascent() const;
    // Texts are Latin-1 bytes; anchored by hAlign and vAlign.
    void DrawText(int x, int y, const char* text);

private:
    bool video_ = false;      // surface is the video surface (updates the display)
    bool ownsMode_ = false;   // made by the video-mode constructor: cleared at the end
    TRect bounds_;            // drawing area cut to the surface: the widest clip

    void Init(int w, int h);
    // Fills a rectangle with a raw pixel value, clipped; returns false when
    // nothing lay inside the clip. Does not mark.
    bool RawFill(int x1, int y1, int x2, int y2, uint32_t pixel);
    void DrawBitmapText(int x, int y, const char* text);
    void DrawTrueTypeText(int x, int y, const char* text);
};

// Asks the video layer for a plain 2D framebuffer, before SDL_Init: the SDL
// 1.2 layer built on SDL2 would otherwise bring up an OpenGL renderer (a
// software OpenGL stack of some 60 MiB) just to show the frames. Settings
// the user made in the environment are kept.
void PreferPlainFramebuffer();

// The size of the video surface for a drawing area of w x h. Full screen
// takes the desktop's own size when that holds the drawing area, and the
// drawing area is centred in it: asked for another size, the SDL 1.2 layer
// on SDL2 shows only the top-left part of the picture, enlarged, and the
// classic library would switch the monitor's mode. A window, or a desktop
// of unknown size (0), or one too small, gets the drawing area's size.
struct SurfaceSize {
    int width, height;
};
SurfaceSize VideoSurfaceSize(int w, int h, bool fullscreen, int desktopW, int desktopH);
// The desktop's size as SDL reports it before the first video mode; 0, 0
// when it cannot say.
void DesktopSize(int* w, int* h);

// The process-wide screen (created by the application object).
extern TScreen* screen;
// The application's palette: 256 x (r, g, b, 0), loaded from the archive.
extern uint8_t palette[1024];

// Keeps a screen's font, pen and alignment and puts them back when the scope
// ends, so a drawing routine can set its own without disturbing its caller.
class TTextState {
public:
    explicit TTextState(TScreen* s)
        : screen_(s), font_(s->font), pen_(s->pen), hAlign_(s->hAlign), vAlign_(s->vAlign) {}
    ~TTextState() {
        screen_->font = font_;
        screen_->pen = pen_;
        screen_->hAlign = hAlign_;
        screen_->vAlign = vAlign_;
    }
    TTextState(const TTextState&) = delete;
    TTextState& operator=(const TTextState&) = delete;

private:
    TScreen* screen_;
    TFont* font_;
    uint32_t pen_;
    uint8_t hAlign_, vAlign_;
};
