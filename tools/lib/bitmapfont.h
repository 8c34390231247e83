// Writer of the program's own bitmap font format (read by LoadBitmapFont).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One glyph as pixels: `width` columns by the font height rows, row after
// row, non-zero = set.
struct TGlyphImage {
    int width = 0;
    std::vector<uint8_t> pixels;
};

// A proportional (kind 1) font of glyphs for the characters first,
// first + 1, ...; every glyph must have exactly width x height pixels and
// a width up to 255. Empty when the glyphs don't fit the format (more than
// 65535 of them, or glyph data past the reach of 16-bit offsets).
std::vector<uint8_t> MakeProportionalFont(uint8_t first, uint8_t height, uint8_t ascent,
                                          const std::vector<TGlyphImage>& glyphs);

// A fixed-width (kind 0) font: every glyph `width` pixels wide (rows of
// width bits padded to whole bytes). Empty when a glyph has another width
// or the wrong number of pixels.
std::vector<uint8_t> MakeFixedFont(uint8_t first, uint8_t height, uint8_t width,
                                   const std::vector<TGlyphImage>& glyphs);

// Renders the Latin-1 characters first..last of a TrueType font at a point
// size into a proportional font: height = the face's height, ascent = its
// ascent, one-bit glyphs as wide as their advance (or their ink, when
// wider), nothing lost at the edges. Characters the face has no glyph for
// get width 0. Empty with a reason in *error on failure.
std::vector<uint8_t> RenderTrueTypeFont(const char* path, int pointSize, int first, int last, std::string* error);
