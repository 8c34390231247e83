// Fonts of the drawing layer: TrueType faces and the program's own bitmap
// font format (magic 0xF7B4, fixed-width kind 0 or proportional kind 1).
#pragma once
#include <memory>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct _TTF_Font;
struct SDL_Surface;

class TFont {
public:
    TFont() = default;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;
    virtual ~TFont() = default;

    virtual bool IsTrueType() const = 0;
    virtual int TextWidth(const char* text) const = 0;
    virtual int LineSkip() const = 0;   // line height
    virtual int Ascent() const = 0;     // 0 for a fixed-width bitmap font
};

// A face opened with SDL_ttf. Each open face keeps the font engine started
// (the engine is reference-counted), so closing a face after the screen is
// gone is safe.
class TTrueTypeFont : public TFont {
public:
    explicit TTrueTypeFont(_TTF_Font* face);   // takes the face
    ~TTrueTypeFont() override;

    bool IsTrueType() const override { return true; }
    int TextWidth(const char* text) const override;   // Latin-1 text
    int LineSkip() const override;
    int Ascent() const override;
    _TTF_Font* Face() const { return face_; }

    // The text rendered in a colour: solid (one palette index, keyed) for a
    // palette screen, else blended. The same texts come back on every
    // redraw, so the last renders are kept; the surface belongs to the font
    // and stays valid until the next call. Null when nothing can be rendered.
    SDL_Surface* Rendered(const char* text, uint8_t r, uint8_t g, uint8_t b, bool solid) const;
    // Renders kept at most, and the pixel bytes they may hold together.
    static constexpr size_t kKeptRenders = 64;
    static constexpr size_t kKeptBytes = size_t(4) << 20;
    size_t KeptRenders() const { return renders_.size(); }
    size_t KeptBytes() const { return renderBytes_; }
    void ForgetRenders() const;

private:
    struct TRender {
        std::string text;
        uint32_t colour = 0;   // r, g, b and the solid flag
        SDL_Surface* image = nullptr;
        size_t bytes = 0;
        uint64_t used = 0;
    };
    _TTF_Font* face_;
    mutable std::vector<TRender> renders_;
    mutable size_t renderBytes_ = 0;
    mutable uint64_t useCount_ = 0;
    mutable SDL_Surface* oversize_ = nullptr;   // a render too large to keep, until the next
};

// One glyph of a bitmap font, ready to draw: `height` rows of `rowBytes`
// bytes at `rows`, of which the first `drawWidth` bits (most significant
// first) are pixels; the pen then moves `advance` pixels.
struct TGlyph {
    const uint8_t* rows = nullptr;
    int rowBytes = 0;
    int drawWidth = 0;
    int advance = 0;
    int height = 0;
};

// The program's own bitmap font, little-endian:
//   0 u16 magic 0xF7B4 | 2 four unused bytes | 6 kind (0 fixed, 1 proportional)
//   7 first character | 8 u16 glyph count N | 10 height (also line height)
//   kind 0: 11 glyph width | 12 bytes per glyph row | 13 stored row width in
//           bits (rows are that many bits rounded up to whole bytes) |
//           14 glyph i at 14 + i * height * bytesPerGlyphRow
//   kind 1: 11 ascent | 12 N u16 glyph offsets | at 12 + 2N + offset: width
//           byte w, then height rows of w bits padded to whole bytes
// Every glyph is checked against the bytes when the font is made, so drawing
// never reads outside them.
class TBitmapFont : public TFont {
public:
    static constexpr uint16_t kMagic = 0xF7B4;

    // Null when the bytes are not a well-formed bitmap font.
    static TBitmapFont* FromBytes(const unsigned char* bytes, size_t size);

    bool IsTrueType() const override { return false; }
    int TextWidth(const char* text) const override;
    int LineSkip() const override { return height_; }
    int Ascent() const override { return kind_ == 1 ? ascent_ : 0; }

    // False for a character outside the font's range (it is skipped and
    // does not move the pen).
    bool Glyph(uint8_t c, TGlyph* out) const;
    uint8_t Kind() const { return kind_; }

private:
    TBitmapFont() = default;
    std::vector<uint8_t> bytes_;
    uint8_t kind_ = 0, first_ = 0, height_ = 0, ascent_ = 0;
    uint16_t count_ = 0;
    uint8_t width_ = 0, rowBits_ = 0;   // kind 0
    size_t rowStride_ = 0;              // kind 0: bytes per stored row
    size_t glyphStride_ = 0;            // kind 0: bytes per glyph
};

// Opens a TrueType font at a point size; null when the file is not readable
// as a font or the size is below 1.
TFont* OpenFont(const char* path, int size);
// A bitmap font from the bytes of an archive entry (copied); null when the
// bytes are not a well-formed bitmap font.
TFont* LoadBitmapFont(const unsigned char* bytes, size_t size);
// Frees the renders every open face keeps. A render once drawn holds on to
// the surface it was drawn on, so the screen does this before it goes.
void ForgetTextRenders();
// Closes or frees a font; clears the screen's default font when it was that.
// Null is allowed.
void CloseFont(TFont* font);
// Owns an opened font: closes it when it goes.
struct TFontCloser {
    void operator()(TFont* font) const { CloseFont(font); }
};
using TFontPtr = std::unique_ptr<TFont, TFontCloser>;

// The application's TrueType fonts by file and point size: each is opened
// on first use and kept (a file that cannot be opened gives null, also
// remembered) until CloseCachedFonts at teardown. Callers never close them.
TFont* CachedFont(const char* path, int size);
void CloseCachedFonts();
