#include "tools/lib/bitmapfont.h"

namespace {

constexpr uint16_t kMagic = 0xF7B4;

void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v & 0xFF);
    out[at + 1] = uint8_t(v >> 8);
}

// Header bytes 0..10 common to both kinds.
std::vector<uint8_t> Header(uint8_t kind, uint8_t first, uint16_t count, uint8_t height) {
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
    const size_t rowBytes = (size_t(g.width) + 7) / 8;
    for (int y = 0; y < height; ++y) {
        const size_t row = out.size();
        out.resize(row + rowBytes, 0);
        for (int x = 0; x < g.width; ++x)
            if (g.pixels[size_t(y) * g.width + x]) out[row + x / 8] |= uint8_t(0x80 >> (x % 8));
    }
}

bool Fits(const TGlyphImage& g, int height) {
    return g.width >= 0 && g.width <= 255 && g.pixels.size() == size_t(g.width) * size_t(height);
}

}  // namespace

std::vector<uint8_t> MakeProportionalFont(uint8_t first, uint8_t height, uint8_t ascent,
                                          const std::vector<TGlyphImage>& glyphs) {
    if (glyphs.size() > 0xFFFF) return {};
    std::vector<uint8_t> out = Header(1, first, uint16_t(glyphs.size()), height);
    out.push_back(ascent);
    const size_t table = out.size();
    const size_t base = table + 2 * glyphs.size();
    out.resize(base, 0);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const TGlyphImage& g = glyphs[i];
        if (!Fits(g, height)) return {};
        const size_t offset = out.size() - base;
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
    for (const TGlyphImage& g : glyphs) {
        if (g.width != width || !Fits(g, height)) return {};
        PutRows(out, g, height);
    }
    return out;
}
