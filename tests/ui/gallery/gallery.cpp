// Draws the gallery of controls offscreen at one resolution, active and
// greyed under a second dialog, and saves both as BMP and PNG.
// Then the message, question and name dialogs over it, with the texts of
// the string file STRINGS (default dorva.str in the current folder).
//   ui_gallery WIDTH OUTPUT_PREFIX [STRINGS]      (WIDTH 640, 800 or 1024)
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/config.h"
#include "scene.h"
#include "ui/menucontext.h"
#include "ui/stddialogs.h"
#include "../support.h"

namespace {

// Table-driven CRC-32 as PNG wants it. The table is filled on the first call; table[1] is nonzero
// from then on, so it doubles as the "built" mark. The inversions at entry and exit cancel out
// when an earlier result is passed back in as crc to continue a sum.
uint32_t Crc(const unsigned char* p, size_t n, uint32_t crc = 0) {
    static uint32_t table[256];
    if (!table[1])
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// High byte first, the order PNG uses: 0x01020304 is appended as 01 02 03 04.
void Put32(std::vector<unsigned char>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(x >> s));
}

// The length field counts the data alone, while the CRC covers type and data but not the length.
// That is why the sum starts 4 bytes into out.
void Chunk(FILE* f, const char* type, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out;
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(out.data() + 4, out.size() - 4));
    fwrite(out.data(), 1, out.size(), f);
}

// An RGB PNG with stored (uncompressed) deflate blocks.
bool SavePNG(SDL_Surface* s, const std::string& path) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    static const unsigned char sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    fwrite(sig, 1, 8, f);
    std::vector<unsigned char> hdr;
    Put32(hdr, s->w);
    Put32(hdr, s->h);
    // 8 bits per channel, colour type 2 (RGB), then the standard compression and filter methods
    // and no interlacing.
    hdr.insert(hdr.end(), {8, 2, 0, 0, 0});
    Chunk(f, "IHDR", hdr);
    std::vector<unsigned char> raw;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Each row starts with a filter byte, 0 for unfiltered, so raw holds h * (1 + 3 * w)
        // bytes: 922080 at 640x480.
        raw.push_back(0);
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
            Uint32 v = 0;
            memcpy(&v, p, s->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(v, s->format, &r, &g, &b);
            raw.insert(raw.end(), {r, g, b});
        }
    }
    SDL_UnlockSurface(s);
    std::vector<unsigned char> z = {0x78, 0x01};
    // A stored block is a final flag, a 16-bit length, its complement and the bytes, with lengths
    // low byte first. 65535 is the largest length, so 922080 bytes make 14 full blocks and a last
    // one of 4590 with the flag set.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + n >= raw.size() ? 1 : 0);
        z.push_back(n & 0xFF);
        z.push_back(n >> 8);
        z.push_back(~n & 0xFF);
        z.push_back((~n >> 8) & 0xFF);
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (n == 0) break;
    }
    // Adler-32 of the uncompressed bytes, filter bytes included. Reducing after every byte keeps
    // both sums far below 32 bits.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(f, "IDAT", z);
    Chunk(f, "IEND", {});
    return fclose(f) == 0;
}

void Save(SDL_Surface* s, const std::string& path) {
    SDL_SaveBMP(s, (path + ".bmp").c_str());
    if (!SavePNG(s, path + ".png")) fprintf(stderr, "cannot write %s.png\n", path.c_str());
    else printf("%s.png\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int width = argc > 1 ? atoi(argv[1]) : 640;
    std::string prefix = argc > 2 ? argv[2] : "gallery";
    int height = width * 3 / 4;
    if (width != 640 && width != 800 && width != 1024) {
        fprintf(stderr, "usage: ui_gallery 640|800|1024 [output-prefix [strings]]\n");
        return 2;
    }
    // The final 0 keeps a driver the caller has already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    uitest::Env env;
    env.Make(width, height);
    env.Clear(env.scr->MapRGB(40, 60, 90));
    {
        // Declared before menu, so values and pictures are destroyed after it: the controls keep
        // pointers into both. The block ends before SDL_Quit, so the surfaces are freed while SDL
        // is still up.
        gallery::Values values;
        gallery::Pictures pictures;
        TMenuContext menu;
        gallery::Controls c = gallery::Build(values, pictures);
        OpenDialog(&menu, c.dialog);
        Save(env.surface, prefix + "-" + std::to_string(width) + "-active");
        OpenDialog(&menu, gallery::Cover());
        Save(env.surface, prefix + "-" + std::to_string(width) + "-greyed");
        // The cover goes first, so the next dialogs stand directly on the gallery.
        CloseTopDialog(&menu);

        size_t size = 0;
        unsigned char* strings = LoadStringTable(argc > 3 ? argv[3] : "dorva.str", &size);
        if (strings) SetStringTable(strings, size);
        else fprintf(stderr, "no string file: the dialogs show empty texts\n");
        int cx = ScaleToScreen(320), cy = ScaleToScreen(240);
        std::string at = prefix + "-" + std::to_string(width);
        OpenDialog(&menu, new TMessageDialog(cx, cy, GetText(0, 11), GetText(0, 10), SaveUnder));
        Save(env.surface, at + "-message");
        CloseTopDialog(&menu);
        // The dialog is given this address, so the variable has to outlive it.
        uint8_t answer = 0;
        OpenDialog(&menu, new TQueryDialog(cx, cy, GetText(0, 5), &answer, SaveUnder));
        Save(env.surface, at + "-query");
        CloseTopDialog(&menu);
        char name[32] = "Anna Maria";
        OpenDialog(&menu, new TGetNameDialog(cx, cy, GetText(4, 22), name, 30, SaveUnder));
        Save(env.surface, at + "-name");
        CloseTopDialog(&menu);
        // The call above closed the name dialog; this one closes the gallery itself.
        CloseTopDialog(&menu);
        // The table is detached before its memory is freed, and after the dialogs that got their
        // texts from it are closed.
        SetStringTable(nullptr, 0);
        delete[] strings;
    }
    env.Drop();
    SDL_Quit();
    return 0;
}
