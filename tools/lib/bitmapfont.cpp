/*
 * Builds one-bit bitmap fonts as byte vectors, from glyph pixels the caller supplies or from a
 * TrueType face drawn through SDL_ttf. RenderTrueTypeFont turns each character into a TGlyphImage
 * with RenderGlyph and hands the list to MakeProportionalFont, while MakeFixedFont takes
 * ready-made glyphs of one width. Both builders start from the same 11-byte header, check a glyph
 * with Fits and only then pack it with PutRows. An empty vector means failure; a font without
 * glyphs still has its header bytes.
 */
#include "tools/lib/bitmapfont.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <string>


namespace {

constexpr uint16_t kMagic = 0xF7B4;

// Low byte first, so kMagic is stored as B4 F7. It overwrites and does not append: both bytes must
// already exist in `out`.
void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v & 0xFF);
    out[at + 1] = uint8_t(v >> 8);
}

// Header bytes 0..10 common to both kinds.
std::vector<uint8_t> Header(uint8_t kind, uint8_t first, uint16_t count, uint8_t height) {
    // Bytes 2..5 keep the zero they get here, as no later step fills them.
    std::vector<uint8_t> out(11, 0);
    PutU16(out, 0, kMagic);
    out[6] = kind;
    out[7] = first;
    PutU16(out, 8, count);
    out[10] = height;
    return out;
}

// Appends `height` rows of `width` bits, most significant first, each row
// padded to whole bytes.
void PutRows(std::vector<uint8_t>& out, const TGlyphImage& g, int height) {
    // A width of 10 gives 2 bytes per row, and column 9 becomes bit 0x40 of the second. A width of
    // 0 gives no row bytes at all.
    const size_t rowBytes = (size_t(g.width) + 7) / 8;
    for (int y = 0; y < height; ++y) {
        const size_t row = out.size();
        out.resize(row + rowBytes, 0);
        for (int x = 0; x < g.width; ++x)
            if (g.pixels[size_t(y) * g.width + x]) out[row + x / 8] |= uint8_t(0x80 >> (x % 8));
    }
}

// PutRows indexes the pixels without a check of its own, so this has to hold first. The limit of
// 255 comes from the single byte that stores a width.
bool Fits(const TGlyphImage& g, int height) {
    return g.width >= 0 && g.width <= 255 && g.pixels.size() == size_t(g.width) * size_t(height);
}

// The character as the font draws it on a line of `height` rows: a cell
// as wide as its advance, with the ink where the font puts it relative to
// the pen. Ink hanging out to the left is moved into the cell, ink past the
// advance widens the cell, so no pixel of the glyph is lost.
bool RenderGlyph(TTF_Font* font, int c, int height, TGlyphImage* g) {
    // A character the face lacks leaves with this empty image and still counts as success, so the
    // glyphs after it keep their place in the font.
    g->width = 0;
    g->pixels.clear();
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!TTF_GlyphIsProvided(font, Uint16(c)) || TTF_GlyphMetrics(font, Uint16(c), &minx, &maxx, &miny, &maxy, &advance) != 0)
        return true;
    const char text[2] = {char(c), 0};
    const SDL_Color white = {255, 255, 255, 0};
    // Solid rendering gives an 8-bit surface with 0 as background, hence the plain non-zero tests
    // below. A null result is handled as a glyph without ink: a blank cell as wide as the advance.
    SDL_Surface* img = TTF_RenderText_Solid(font, text, white);
    // The pen starts at -minx in the rendering when the glyph hangs left.
    const int pen = minx < 0 ? -minx : 0;
    // Start values no real column can have; inkRight still at -1 after the scan means there was no
    // ink, as for a space.
    int inkLeft = 1 << 20, inkRight = -1;
    if (img) {
        if (SDL_MUSTLOCK(img)) SDL_LockSurface(img);
        for (int y = 0; y < img->h; ++y)
            for (int x = 0; x < img->w; ++x)
                if (static_cast<const Uint8*>(img->pixels)[y * img->pitch + x]) {
                    if (x < inkLeft) inkLeft = x;
                    if (x > inkRight) inkRight = x;
                }
    }
    // Example: minx -2 gives pen 2. With ink in columns 0..9 and an advance of 8, shift becomes 2
    // and the width 9 - 2 + 2 + 1 = 10, so column 0 lands in cell column 0 and column 9 in cell
    // column 9.
    int shift = 0, width = advance < 0 ? 0 : advance;
    if (inkRight >= 0) {
        if (inkLeft - pen < 0) shift = pen - inkLeft;
        if (inkRight - pen + shift + 1 > width) width = inkRight - pen + shift + 1;
    }
    if (width > 255) {
        if (img) SDL_FreeSurface(img);
        return false;
    }
    g->width = width;
    g->pixels.assign(size_t(width) * height, 0);
    if (img) {
        // The cell always has `height` rows: a shorter rendering leaves the lower ones blank, a
        // taller one is cut.
        const int rows = img->h < height ? img->h : height;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < img->w; ++x) {
                const int cx = x - pen + shift;
                if (cx >= 0 && cx < width && static_cast<const Uint8*>(img->pixels)[y * img->pitch + x])
                    g->pixels[size_t(y) * width + cx] = 1;
            }
        if (SDL_MUSTLOCK(img)) SDL_UnlockSurface(img);
        SDL_FreeSurface(img);
    }
    return true;
}

}  // namespace

std::vector<uint8_t> MakeProportionalFont(uint8_t first, uint8_t height, uint8_t ascent,
                                          const std::vector<TGlyphImage>& glyphs) {
    if (glyphs.size() > 0xFFFF) return {};
    std::vector<uint8_t> out = Header(1, first, uint16_t(glyphs.size()), height);
    out.push_back(ascent);
    const size_t table = out.size();
    // Glyph offsets count from here, the first byte after the table, and not from the start of the
    // font.
    const size_t base = table + 2 * glyphs.size();
    out.resize(base, 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const TGlyphImage& g = glyphs[i];
        if (!Fits(g, height)) return {};
        const size_t offset = out.size() - base;
        // Only the start of a glyph has to be within 16 bits. A glyph 9 wide and 10 high takes 1 +
        // 2 * 10 = 21 bytes, so the one after it starts 21 further on.
        if (offset > 0xFFFF) return {};
        PutU16(out, table + 2 * i, uint16_t(offset));
        out.push_back(uint8_t(g.width));
        PutRows(out, g, height);
    }
    return out;
}

std::vector<uint8_t> MakeFixedFont(uint8_t first, uint8_t height, uint8_t width,
                                   const std::vector<TGlyphImage>& glyphs) {
    if (glyphs.size() > 0xFFFF) return {};
    std::vector<uint8_t> out = Header(0, first, uint16_t(glyphs.size()), height);
    out.push_back(width);
    out.push_back(uint8_t((width + 7) / 8));
    out.push_back(width);
    // There is no offset table here: each glyph takes the same height * ((width + 7) / 8) bytes,
    // so its position follows from its index.
    for (const TGlyphImage& g : glyphs) {
        if (g.width != width || !Fits(g, height)) return {};
        PutRows(out, g, height);
    }
    return out;
}

std::vector<uint8_t> RenderTrueTypeFont(const char* path, int pointSize, int first, int last, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::vector<uint8_t>();
    };
    if (first < 0 || last > 255 || first > last || pointSize < 1) return fail("bad size or character range");
    if (TTF_Init() != 0) return fail(std::string("cannot start the font engine: ") + TTF_GetError());
    TTF_Font* font = TTF_OpenFont(path, pointSize);
    if (!font) {
        // The message is put together before TTF_Quit, while the library's error text still
        // belongs to the failed open.
        const std::string why = std::string("cannot open ") + path + ": " + TTF_GetError();
        TTF_Quit();
        return fail(why);
    }
    // Hinting made for one-bit rendering keeps stems even at small sizes.
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    const int height = TTF_FontHeight(font);
    const int ascent = TTF_FontAscent(font);
    // Failures from here on are collected in `why` instead of returned at once, so the font is
    // closed and the engine shut down on one common path. A non-empty `why` also ends the glyph
    // loop.
    std::string why;
    std::vector<TGlyphImage> glyphs;
    if (height < 1 || height > 255) why = "line height " + std::to_string(height) + " does not fit (1..255)";
    for (int c = first; why.empty() && c <= last; ++c) {
        TGlyphImage g;
        if (!RenderGlyph(font, c, height, &g)) why = "character " + std::to_string(c) + " is wider than 255 pixels";
        glyphs.push_back(std::move(g));
    }
    TTF_CloseFont(font);
    TTF_Quit();
    if (!why.empty()) return fail(why);
    // The height was checked to be 1..255 above, so its cast loses nothing; the ascent is clamped
    // to 0..255 instead of refused.
    std::vector<uint8_t> bytes = MakeProportionalFont(uint8_t(first), uint8_t(height),
                                                      uint8_t(ascent < 0 ? 0 : ascent > 255 ? 255 : ascent), glyphs);
    if (bytes.empty()) return fail("the glyphs do not fit the bitmap font format (too large)");
    return bytes;
}
