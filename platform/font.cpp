#include "platform/font.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <SDL/SDL_ttf.h>

#include "platform/screen.h"

namespace {

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

size_t PaddedBytes(size_t bits) { return (bits + 7) / 8; }

// The open TrueType faces, so their renders can be dropped together. Never
// destroyed: faces kept in statics close at exit, in no fixed order.
std::vector<const TTrueTypeFont*>& OpenFaces() {
    static auto* faces = new std::vector<const TTrueTypeFont*>;
    return *faces;
}

}  // namespace

TTrueTypeFont::TTrueTypeFont(_TTF_Font* face) : face_(face) { OpenFaces().push_back(this); }

TTrueTypeFont::~TTrueTypeFont() {
    ForgetRenders();
    auto& faces = OpenFaces();
    faces.erase(std::remove(faces.begin(), faces.end(), this), faces.end());
    TTF_CloseFont(face_);
    TTF_Quit();   // balances the start in OpenFont
}

int TTrueTypeFont::TextWidth(const char* text) const {
    if (!text || !*text) return 0;
    int w = 0, h = 0;
    if (TTF_SizeText(face_, text, &w, &h) != 0) return 0;
    return w;
}

SDL_Surface* TTrueTypeFont::Rendered(const char* text, uint8_t r, uint8_t g, uint8_t b, bool solid) const {
    if (!text || !*text) return nullptr;
    const uint32_t colour = uint32_t(r) << 16 | uint32_t(g) << 8 | b | (solid ? 1u << 24 : 0u);
    for (TRender& k : renders_)
        if (k.colour == colour && k.text == text) {
            k.used = ++useCount_;
            return k.image;
        }
    SDL_Color c = {r, g, b, 0};
    SDL_Surface* image = solid ? TTF_RenderText_Solid(face_, text, c) : TTF_RenderText_Blended(face_, text, c);
    if (!image) return nullptr;
    const size_t bytes = size_t(image->pitch) * size_t(image->h);
    if (oversize_) SDL_FreeSurface(oversize_);
    oversize_ = nullptr;
    if (bytes > kKeptBytes) return oversize_ = image;   // drawn once, never kept
    // Make room: the least recently drawn go first.
    while (!renders_.empty() && (renders_.size() >= kKeptRenders || renderBytes_ + bytes > kKeptBytes)) {
        size_t oldest = 0;
        for (size_t i = 1; i < renders_.size(); ++i)
            if (renders_[i].used < renders_[oldest].used) oldest = i;
        SDL_FreeSurface(renders_[oldest].image);
        renderBytes_ -= renders_[oldest].bytes;
        renders_[oldest] = std::move(renders_.back());
        renders_.pop_back();
    }
    TRender k;
    k.text = text;
    k.colour = colour;
    k.image = image;
    k.bytes = bytes;
    k.used = ++useCount_;
    renders_.push_back(std::move(k));
    renderBytes_ += bytes;
    return image;
}

void TTrueTypeFont::ForgetRenders() const {
    for (TRender& r : renders_) SDL_FreeSurface(r.image);
    renders_.clear();
    renderBytes_ = 0;
    if (oversize_) SDL_FreeSurface(oversize_);
    oversize_ = nullptr;
}

void ForgetTextRenders() {
    for (const TTrueTypeFont* face : OpenFaces()) face->ForgetRenders();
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
    // When the file cannot be opened, the font library passes the system's
    // "cannot open <name>" text on as a printf format: a '%' in the name (a
    // help page names its faces) would be read as a directive, and %n writes
    // to memory. Such a name is refused before it reaches the library.
    if (strchr(path, '%')) return nullptr;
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
