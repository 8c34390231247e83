// Text drawing of TScreen with TrueType and bitmap fonts.
#include <SDL/SDL_ttf.h>

#include "platform/font.h"
#include "platform/pixelbatch.h"
#include "platform/screen.h"

namespace {

// Moves the top-left of a w x h text box from the anchor point.
void Anchor(uint8_t hAlign, uint8_t vAlign, int w, int h, int& x, int& y) {
    // Left and top leave the point alone. For an 11 x 11 box, centre moves x by 5, right by 9,
    // bottom moves y by 10 and middle by 4.
    if (hAlign == kAlignCenter) x -= (w - 1) / 2;
    else if (hAlign == kAlignRight) x -= w - 2;
    if (vAlign == kAlignBottom) y -= h - 1;
    else if (vAlign == kAlignMiddle) y -= (h - 1) / 2 - 1;
}

}  // namespace

int TScreen::TextWidth(const char* text) const { return font && text ? font->TextWidth(text) : 0; }

int TScreen::LineSkip() const { return font ? font->LineSkip() : 0; }

int TScreen::Ascent() const { return font ? font->Ascent() : 0; }

void TScreen::DrawText(int x, int y, const char* text) {
    if (!font || !text || !*text) return;
    // The casts in both drawing methods rely on this test; calling either with the other kind of
    // font would misread the object.
    if (font->IsTrueType()) DrawTrueTypeText(x, y, text);
    else DrawBitmapText(x, y, text);
}

void TScreen::DrawTrueTypeText(int x, int y, const char* text) {
    uint8_t r = 0, g = 0, b = 0;
    // The pen is a raw pixel value, so it is split into components for the renderer.
    SDL_GetRGB(pen, surface->format, &r, &g, &b);
    SDL_Surface* image = static_cast<TTrueTypeFont*>(font)->Rendered(text, r, g, b, palettised != 0);
    if (!image) return;
    Anchor(hAlign, vAlign, image->w, image->h, x, y);
    BlitPart(0, 0, image->w, image->h, x, y, image);
}

void TScreen::DrawBitmapText(int x, int y, const char* text) {
    const TBitmapFont* bitmap = static_cast<const TBitmapFont*>(font);
    const int w = bitmap->TextWidth(text), h = bitmap->LineSkip();
    if (w <= 0 || h <= 0) return;
    Anchor(hAlign, vAlign, w, h, x, y);
    // Marks the full text box once, before x starts moving; MarkChanged cuts it to the clip.
    MarkChanged(x, y, x + w - 1, y + h - 1);
    TPixelBatch batch(*this, pen);
    TGlyph g;
    for (const char* p = text; *p; ++p) {
        // The cast keeps Latin-1 codes above 127 from turning negative. A byte without a glyph
        // takes no space.
        if (!bitmap->Glyph(uint8_t(*p), &g)) continue;
        // Whole glyph outside the clip: only advance.
        if (x <= clip.x2 && x + g.drawWidth > clip.x1) {
            for (int row = 0; row < g.height; ++row) {
                // The highest bit is the leftmost pixel: column 10 is byte 1, mask 0x20.
                const uint8_t* bits = g.rows + size_t(row) * g.rowBytes;
                for (int col = 0; col < g.drawWidth; ++col)
                    if (bits[col >> 3] & (0x80 >> (col & 7))) batch.Plot(x + col, y + row);
            }
        }
        x += g.advance;
    }
}
