// Fonts of the drawing layer: TrueType faces and the program's own bitmap
// font format (magic 0xF7B4, fixed-width kind 0 or proportional kind 1).
#pragma once
#include <cstddef>
#include <cstdint>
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

private:
    _TTF_Font* face_;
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
// Closes or frees a font; clears the screen's default font when it was that.
// Null is allowed.
void CloseFont(TFont* font);

// The application's TrueType fonts by file and point size: each is opened
// on first use and kept (a file that cannot be opened gives null, also
// remembered) until CloseCachedFonts at teardown. Callers never close them.
TFont* CachedFont(const char* path, int size);
void CloseCachedFonts();
