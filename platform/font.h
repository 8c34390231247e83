// Fonts of the drawing layer: TrueType faces and the program's own bitmap
// font format (magic 0xF7B4, fixed-width kind 0 or proportional kind 1).
#pragma once
#include <cstddef>
#include <cstdint>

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

// Opens a TrueType font at a point size; null when the file is not readable.
TFont* OpenFont(const char* path, int size);
// A bitmap font from the bytes of an archive entry (copied); null when the
// bytes are not a well-formed bitmap font.
TFont* LoadBitmapFont(const unsigned char* bytes, size_t size);
// Closes or frees a font; clears the screen's default font when it was that.
void CloseFont(TFont* font);
