#include "platform/font.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <SDL/SDL_ttf.h>

#include "platform/screen.h"

namespace {

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

size_t PaddedBytes(size_t bits) { return (bits + 7) / 8; }

}  // namespace

TTrueTypeFont::TTrueTypeFont(_TTF_Font* face) : face_(face) {}

TTrueTypeFont::~TTrueTypeFont() {
    TTF_CloseFont(face_);
    TTF_Quit();   // balances the start in OpenFont
}

int TTrueTypeFont::TextWidth(const char* text) const {
    if (!text || !*text) return 0;
    int w = 0, h = 0;
    if (TTF_SizeText(face_, text, &w, &h) != 0) return 0;
    return w;
}

int TTrueTypeFont::LineSkip() const { return TTF_FontLineSkip(face_); }

int TTrueTypeFont::Ascent() const { return TTF_FontAscent(face_); }

TBitmapFont* TBitmapFont::FromBytes(const unsigned char* bytes, size_t size) {
    if (!bytes || size < 12) return nullptr;
    if (ReadU16(bytes) != kMagic) return nullptr;
    const uint8_t kind = bytes[6];
    if (kind > 1) return nullptr;

    std::unique_ptr<TBitmapFont> font(new TBitmapFont);
    TBitmapFont& probe = *font;
    probe.kind_ = kind;
    probe.first_ = bytes[7];
    probe.count_ = ReadU16(bytes + 8);
    probe.height_ = bytes[10];
    const size_t n = probe.count_;
    const size_t h = probe.height_;

    if (kind == 0) {
        if (size < 14) return nullptr;
        probe.width_ = bytes[11];
        probe.rowBits_ = bytes[13];
        probe.rowStride_ = PaddedBytes(probe.rowBits_);
        probe.glyphStride_ = h * bytes[12];
        // The last glyph's last row must lie inside the bytes.
        if (n > 0 && 14 + (n - 1) * probe.glyphStride_ + h * probe.rowStride_ > size) return nullptr;
    } else {
        probe.ascent_ = bytes[11];
        const size_t base = 12 + 2 * n;
        if (base > size) return nullptr;
        for (size_t i = 0; i < n; ++i) {
            const size_t at = base + ReadU16(bytes + 12 + 2 * i);
            if (at >= size) return nullptr;
            if (at + 1 + h * PaddedBytes(bytes[at]) > size) return nullptr;
        }
    }

    font->bytes_.assign(bytes, bytes + size);
    return font.release();
}

bool TBitmapFont::Glyph(uint8_t c, TGlyph* out) const {
    if (c < first_ || size_t(c - first_) >= count_) return false;
    const size_t i = c - first_;
    const uint8_t* data = bytes_.data();
    out->height = height_;
    if (kind_ == 0) {
        out->rows = data + 14 + i * glyphStride_;
        out->rowBytes = int(rowStride_);
        out->drawWidth = width_ < rowBits_ ? width_ : rowBits_;
        out->advance = width_;
    } else {
        const size_t at = 12 + 2 * size_t(count_) + ReadU16(data + 12 + 2 * i);
        const int w = data[at];
        out->rows = data + at + 1;
        out->rowBytes = int(PaddedBytes(w));
        out->drawWidth = w;
        out->advance = w;
    }
    return true;
}

int TBitmapFont::TextWidth(const char* text) const {
    if (!text) return 0;
    int w = 0;
    TGlyph g;
    for (const char* p = text; *p; ++p)
        if (Glyph(uint8_t(*p), &g)) w += g.advance;
    return w;
}

TFont* OpenFont(const char* path, int size) {
    if (!path || size < 1) return nullptr;
    if (TTF_Init() != 0) return nullptr;
    TTF_Font* face = TTF_OpenFont(path, size);
    if (!face) {
        TTF_Quit();
        return nullptr;
    }
    return new TTrueTypeFont(face);
}

TFont* LoadBitmapFont(const unsigned char* bytes, size_t size) {
    return TBitmapFont::FromBytes(bytes, size);
}

namespace {

// Destroyed at exit when nobody closed it earlier: the faces hold their own
// start of the font engine, so that order is safe.
std::map<std::pair<std::string, int>, std::unique_ptr<TFont>>& FontCache() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<TFont>> cache;
    return cache;
}

}  // namespace

TFont* CachedFont(const char* path, int size) {
    if (!path) return nullptr;
    auto& cache = FontCache();
    auto key = std::make_pair(std::string(path), size);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, std::unique_ptr<TFont>(OpenFont(path, size))).first;
    return it->second.get();
}

void CloseCachedFonts() {
    auto& cache = FontCache();
    if (screen)
        for (auto& entry : cache)
            if (screen->font == entry.second.get()) screen->font = nullptr;
    cache.clear();
}

void CloseFont(TFont* font) {
    if (!font) return;
    if (screen && screen->font == font) screen->font = nullptr;
    delete font;
}
