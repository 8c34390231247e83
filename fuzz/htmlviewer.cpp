// The page viewer: any bytes as a help page (or as plain text, by the first
// byte) laid out in a small box; every run stays inside the text area, and
// the page is drawn, scrolled down by pages and drawn again.
#include <SDL/SDL.h>

#include "core/display.h"
#include "core/event.h"
#include "fuzzsupport.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "ui/htmlviewer.h"

namespace {

constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kWidth = 320, kHeight = 240;

TMemoryFile* page = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    SetDisplaySize(kWidth, kHeight);
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, 16, 0xF800, 0x07E0, 0x001F, 0);
    screen = new TScreen(surface, kWidth, kHeight);
    screen->font = OpenFont(kFace, 12);
    if (!screen->font) abort();
    // Pages name faces of the fonts folder: one that is there, the rest not.
    const std::string& folder = ScratchFolder();
    mkdir((folder + "fonts").c_str(), 0777);
    if (symlink(kFace, (folder + "fonts/arial.ttf").c_str()) != 0 || chdir(folder.c_str()) != 0) abort();
    page = new TMemoryFile;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    page->Set(data + 1, size - 1);
    uint32_t options = (data[0] & 1) ? PlainText : 0;
    // Boxes from half the screen to the whole of it.
    int w = 160 + (data[0] >> 1) * (kWidth - 160) / 127;
    THTMLViewer viewer(0, 0, w - 1, kHeight / 2, page->Path(), options);
    for (TElement* e = viewer.runs.first; e; e = e->next) {
        const dHTMLstring* r = static_cast<const dHTMLstring*>(e);
        FUZZ_CHECK(r->x >= 0 && r->x + r->width <= viewer.clipWidth);
        FUZZ_CHECK(r->y >= 0 && r->y + r->height <= viewer.pageHeight);
    }
    viewer.Draw();
    viewer.SetState(Focused, true);
    for (int k = 0; k < 3; ++k) {
        TEvent e;
        ClearEvent(&e);
        e.mouseX = e.mouseY = -100;
        e.keyFlags = kKeyDown;
        e.keyCode = SDLK_PAGEDOWN;
        viewer.HandleEvent(&e);
        FUZZ_CHECK(viewer.scrollY >= 0 && viewer.scrollY <= viewer.pageHeight);
    }
    viewer.Draw();
    TStringList lines;
    viewer.TextLines(lines);
    return 0;
}
