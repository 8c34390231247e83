// The resource archive: directory, entries (stored and run-length packed),
// and what the program decodes from entries: pictures, palettes, fonts.
#include <SDL/SDL.h>

#include "fuzzsupport.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "platform/screen.h"

namespace {

// Entries looked at per input: enough for every seed, bounded so that a
// directory of millions of entries does not make one input take minutes.
const int kMaxEntries = 64;
const uint32_t kKeys[] = {0, kKeyNone, kKeyTopLeft, kKeyTopRight, kKeyBottomLeft, kKeyBottomRight, 24};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TMemoryFile file;
    file.Set(data, size);
    TJoinFile archive(file.Path());
    int32_t n = archive.ReadDirectory();
    FUZZ_CHECK(n == archive.count);
    for (int32_t i = 0; i < n && i < kMaxEntries; ++i) {
        TJoinElement* e = static_cast<TJoinElement*>(archive.At(i));
        unsigned char* bytes = archive.LoadByIndex(i);
        if (bytes) {
            // Every byte and the terminating zero are there.
            FUZZ_CHECK(e->dataSize == static_cast<int32_t>(e->size));
            FUZZ_CHECK(bytes[e->size] == 0);
            unsigned sum = 0;
            for (uint32_t b = 0; b < e->size; ++b) sum += bytes[b];
            (void)sum;
            if (TFont* font = LoadBitmapFont(bytes, e->size)) {
                font->TextWidth("Aa0");
                CloseFont(font);
            }
            archive.ReleaseEntry(e);
            FUZZ_CHECK(e->data == nullptr);
        }
        int32_t k = i - archive.FindEntry(e->id);
        FUZZ_CHECK(k >= 0);
        if (SDL_Surface* image = LoadImageKeyed(&archive, e->id, k, kKeys[i % 7])) SDL_FreeSurface(image);
        uint8_t colours[1024];
        ReadPalette(&archive, e->id, k, colours);
    }
    if (n > 0) {
        TJoinElement* e = static_cast<TJoinElement*>(archive.First());
        SDL_Surface* images[3] = {};
        LoadImages(&archive, images, e->id, 0, 3, kKeyTopLeft);
        for (SDL_Surface* image : images)
            if (image) SDL_FreeSurface(image);
        // An entry kept loaded and released through its data pointer.
        if (unsigned char* d = archive.LoadEntryData(e->id, 0)) {
            archive.ReleaseData(d);
            FUZZ_CHECK(e->data == nullptr);
        }
    }
    return 0;
}
