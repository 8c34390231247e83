// The bitmap font format: made from any bytes, measured and drawn at the
// edges of a screen.
#include <SDL/SDL.h>

#include "fuzzsupport.h"
#include "platform/font.h"
#include "platform/screen.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // SDL reads the driver name during SDL_Init, so it must be set first; the dummy driver needs
    // no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFont* font = LoadBitmapFont(data, size);
    if (!font) return 0;
    TBitmapFont* bitmap = static_cast<TBitmapFont*>(font);
    char all[256];
    // Every byte value but 0, which would end the string early.
    for (int c = 1; c < 256; ++c) all[c - 1] = static_cast<char>(c);
    all[255] = 0;
    FUZZ_CHECK(bitmap->TextWidth(all) >= 0);
    TGlyph g;
    for (int c = 0; c < 256; ++c)
        if (bitmap->Glyph(static_cast<uint8_t>(c), &g)) {
            FUZZ_CHECK(g.drawWidth <= 8 * g.rowBytes && g.height == bitmap->LineSkip());
            // Reading each row byte lets a sanitizer catch glyph data that reaches past its
            // buffer.
            unsigned sum = 0;
            for (int b = 0; b < g.height * g.rowBytes; ++b) sum += g.rows[b];
            (void)sum;
        }

    static SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 48, 32, 16, 0xF800, 0x07E0, 0x001F, 0);
    TScreen* s = new TScreen(surface, 48, 32);
    screen = s;
    s->font = font;
    s->pen = 0xFFFF;
    const int spots[][2] = {{0, 0}, {-5, -5}, {40, 28}, {24, 16}};
    for (const auto& p : spots) {
        // Adding 5 keeps the remainder from going negative: x of -5 gives 0, x of 24 gives 2.
        s->hAlign = static_cast<uint8_t>((p[0] + 5) % 3);
        s->vAlign = static_cast<uint8_t>((p[1] + 5) % 3);
        s->DrawText(p[0], p[1], all);
    }
    // Cleared before the delete so the global never points to a freed screen; the font goes last
    // because the screen refers to it.
    screen = nullptr;
    delete s;
    CloseFont(font);
    return 0;
}
