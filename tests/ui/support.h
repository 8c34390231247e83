// Test environment of the widget toolkit: an offscreen 16-bit screen at one
// of the three resolutions, the fixed palette, fonts, synthetic events and
// the commands controls post.
#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/display.h"
#include "core/event.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "ui/theme.h"
#include "ui/view.h"

namespace uitest {

// Gives the widget tests a screen, a palette, fonts and input without a window. Env::Make sets the
// global state that drawing relies on (display size, theme, palette and the current screen) and
// Env::Drop takes the screen and font down again, so one Env can be made repeatedly at different
// sizes. The event helpers build single events that tests pass straight to a view or a menu, and
// TakeCommands collects what the controls posted in reply. The font path below serves both the
// TrueType sizes and the bitmap font made from the same face.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The fixed colours 1..31 of the drawing layer, then a grey ramp.
inline void FillTestPalette() {
    static const uint8_t fixed[32][3] = {
        {0, 0, 0},       {63, 63, 63},    {127, 127, 127}, {191, 191, 191}, {255, 255, 0},   {255, 215, 0},
        {255, 160, 0},   {255, 100, 0},   {255, 0, 0},     {127, 0, 0},     {165, 42, 42},   {180, 100, 0},
        {220, 160, 0},   {255, 160, 122}, {255, 200, 160}, {255, 255, 255}, {255, 191, 203}, {238, 130, 238},
        {255, 105, 180}, {255, 0, 255},   {160, 32, 240},  {4, 4, 255},     {0, 127, 255},   {105, 155, 175},
        {0, 127, 127},   {0, 100, 0},     {0, 168, 0},     {0, 220, 0},     {0, 255, 0},     {127, 255, 212},
        {0, 255, 255},   {180, 255, 255}};
    for (int i = 0; i < 256; ++i) {
        uint8_t* p = palette + i * 4;
        if (i < 32) {
            p[0] = fixed[i][0];
            p[1] = fixed[i][1];
            p[2] = fixed[i][2];
        } else {
            // Stretches the 224 entries from 32 to 255 over black to white: 32 gives 0, 100 gives
            // 68 * 255 / 223 = 77, and 255 gives 255.
            p[0] = p[1] = p[2] = static_cast<uint8_t>((i - 32) * 255 / 223);
        }
        p[3] = 0;
    }
}

// A proportional bitmap font (the program's own format, kind 1) of the
// Latin-1 characters 32..255, rendered from a TrueType face.
inline TFont* BitmapFontFromTTF(const char* path, int size) {
    // Each return path below pairs this with a TTF_Quit, since the library counts its
    // initialisations.
    TTF_Init();
    TTF_Font* f = TTF_OpenFont(path, size);
    if (!f) {
        TTF_Quit();
        return nullptr;
    }
    const int first = 32, n = 224;
    int height = TTF_FontHeight(f);
    std::vector<uint8_t> glyphs;
    std::vector<uint16_t> offsets;
    SDL_Color white = {255, 255, 255, 0};
    for (int c = first; c < first + n; ++c) {
        // Offsets count from the start of the glyph data and are 16 bits wide, so all the glyphs
        // together must stay below 64 KB.
        offsets.push_back(static_cast<uint16_t>(glyphs.size()));
        Uint16 text[2] = {static_cast<Uint16>(c), 0};
        SDL_Surface* g = TTF_RenderUNICODE_Solid(f, text, white);
        // A character that cannot be rendered still gets an entry: a width byte of 0 and no rows.
        int w = g ? g->w : 0;
        if (w > 255) w = 255;
        glyphs.push_back(static_cast<uint8_t>(w));
        // Rows are padded to whole bytes: a glyph 9 pixels wide takes 2 bytes a row.
        int rowBytes = (w + 7) / 8;
        for (int y = 0; y < height; ++y) {
            for (int b = 0; b < rowBytes; ++b) {
                uint8_t bits = 0;
                for (int k = 0; k < 8; ++k) {
                    int x = b * 8 + k;
                    if (g && x < w && y < g->h) {
                        const uint8_t* row = static_cast<const uint8_t*>(g->pixels) + y * g->pitch;
                        // The leftmost pixel is the highest bit. Pixel 10 falls in byte 1 with k =
                        // 2, which sets 0x20.
                        if (row[x]) bits |= static_cast<uint8_t>(0x80 >> k);
                    }
                }
                glyphs.push_back(bits);
            }
        }
        if (g) SDL_FreeSurface(g);
    }
    // A 12-byte header and one 2-byte offset per character: 460 bytes before the first glyph.
    std::vector<uint8_t> bytes(12 + 2 * n);
    bytes[0] = 0xB4;
    bytes[1] = 0xF7;
    bytes[6] = 1;
    bytes[7] = first;
    bytes[8] = n & 0xFF;
    bytes[9] = n >> 8;
    bytes[10] = static_cast<uint8_t>(height);
    bytes[11] = static_cast<uint8_t>(TTF_FontAscent(f));
    for (int i = 0; i < n; ++i) {
        // Low byte first, like the character count in the header.
        bytes[12 + 2 * i] = offsets[i] & 0xFF;
        bytes[13 + 2 * i] = offsets[i] >> 8;
    }
    bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
    // The face must be closed while the library is still running.
    TTF_CloseFont(f);
    TTF_Quit();
    return LoadBitmapFont(bytes.data(), bytes.size());
}

enum class FontKind { None, Menu };

// One resolution's screen: 640x480 uses a bitmap font, the larger ones the
// TrueType menu font at 20 / 25 points.
class Env {
public:
    SDL_Surface* surface = nullptr;
    TScreen* scr = nullptr;
    TFont* font = nullptr;

    void Make(int w, int h, FontKind fonts = FontKind::Menu) {
        // Releases what an earlier Make left, so tests can call it in a loop over the resolutions.
        Drop();
        SDL_Init(SDL_INIT_VIDEO);
        SetDisplaySize(w, h);
        // The tests that read pixels were written against the classic look.
        UseTheme(kThemeClassic);
        FillTestPalette();
        // The masks keep 5, 6 and 5 bits, so colours lose their low bits. Tests therefore compare
        // pixels with MapRGB results, not with 8-bit values.
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
        scr = new TScreen(surface, w, h);
        screen = scr;
        if (fonts == FontKind::Menu) {
            if (w >= 1024) font = OpenFont(kDejaVu, 25);
            else if (w >= 800) font = OpenFont(kDejaVu, 20);
            else font = BitmapFontFromTTF(kDejaVu, 15);
            scr->font = font;
        }
        ResetInputState();
        // Undoes a time source an earlier test may have set.
        SetTimeSource(nullptr);
        while (DrawingLockCount() > 0) UnlockDrawing();
    }

    void Drop() {
        // The screen lets go of the font before the font is closed, and it is deleted before the
        // surface it draws on. The pointers are cleared on the way, so a second Drop, as from the
        // destructor, does no harm.
        if (scr) scr->font = nullptr;
        if (font) CloseFont(font);
        font = nullptr;
        delete scr;
        scr = nullptr;
        screen = nullptr;
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        ResetInputState();
    }

    ~Env() { Drop(); }

    uint32_t Px(int x, int y) const { return scr->GetPixel(x, y); }
    // Takes a pixel value of the surface, as MapRGB returns it, not an RGB triple.
    void Clear(uint32_t v = 0) { SDL_FillRect(surface, nullptr, v); }

    // A copy of the pixels of a rectangle (inclusive).
    std::vector<uint32_t> Grab(int x1, int y1, int x2, int y2) const {
        std::vector<uint32_t> v;
        // Row by row with both ends included, so 0, 0, 639, 479 yields 307200 values.
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) v.push_back(scr->GetPixel(x, y));
        return v;
    }

    void SaveBMP(const std::string& name) const {
        const char* dir = getenv("DORVA_BINARY_DIR");
        SDL_SaveBMP(surface, ((dir ? std::string(dir) : std::string(".")) + "/" + name + ".bmp").c_str());
    }
};

// Events filled directly, as the pump would.
inline TEvent Blank(int mx = -100, int my = -100) {
    TEvent e;
    ClearEvent(&e);
    // The default position is off the screen, so a key or command event does not count as the
    // pointer being over a view.
    e.mouseX = mx;
    e.mouseY = my;
    return e;
}

inline TEvent Key(uint32_t flags, uint32_t code, uint32_t mods = 0, uint32_t sym = 0) {
    TEvent e = Blank();
    e.keyFlags = flags;
    e.keyCode = code;
    // Letters arrive as characters; their key sym is the lower-case letter.
    if (!sym) sym = (code >= 'A' && code <= 'Z') ? code + 32 : code;
    // 'Y' (89) gets the sym 'y' (121), as with Shift held. Keypad keys need their sym passed in,
    // because it differs from the character.
    e.keySym = sym;
    e.keyMods = mods;
    return e;
}

inline TEvent Mouse(int x, int y, uint32_t flags) {
    TEvent e = Blank(x, y);
    e.mouseFlags = flags;
    return e;
}

inline TEvent Command(int32_t c) {
    TEvent e = Blank();
    e.command = c;
    return e;
}

inline TEvent Switches(uint32_t flags) {
    TEvent e = Blank();
    e.switchFlags = flags;
    return e;
}

// Takes every queued command, in order.
inline std::vector<int> TakeCommands() {
    std::vector<int> out;
    TEvent e;
    while (CommandsPending()) {
        // Each pumped event carries one command, so the order of posting is kept.
        PumpEvent(&e);
        out.push_back(e.command);
    }
    return out;
}

inline std::string Describe(const std::vector<int>& v) {
    std::string s = "[";
    // The values 3 and 7 give "[3,7]", and an empty list gives "[]".
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s + "]";
}

}  // namespace uitest
