// Starts the video as the game does (SDL_Init, the window's TScreen, SDL_Quit)
// and then, on request, loses memory the way our own code could:
//
//   leak_probe none      loses nothing of its own
//   leak_probe block     loses a block it allocated itself
//   leak_probe surface   loses a surface SDL made for it and it never freed
//
// tests/leaks/leak_check.sh runs it: the leak check of the sanitizer build
// must pass the first and fail the other two, so that its list of system
// leaks can never hide one of ours.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/screen.h"

namespace {

// Out of line and written through a volatile pointer, so the compiler
// cannot drop the allocation.
__attribute__((noinline)) void LoseBlock() {
    char* volatile block = new char[4096];
    std::memset(block, 'x', 4096);
    block = nullptr;
}

__attribute__((noinline)) void LoseSurface() {
    SDL_Surface* volatile surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, 0, 0, 0, 0);
    if (surface == nullptr) std::fprintf(stderr, "leak_probe: no surface: %s\n", SDL_GetError());
    surface = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const char* what = argc > 1 ? argv[1] : "";
    if (std::strcmp(what, "none") != 0 && std::strcmp(what, "block") != 0 &&
        std::strcmp(what, "surface") != 0) {
        std::fprintf(stderr, "usage: leak_probe none|block|surface\n");
        return 2;
    }
    PreferPlainFramebuffer();
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "leak_probe: %s\n", SDL_GetError());
        return 2;
    }
    {
        auto window = std::make_unique<TScreen>(320, 240, 32, SDL_SWSURFACE);
        if (std::strcmp(what, "block") == 0) LoseBlock();
        if (std::strcmp(what, "surface") == 0) LoseSurface();
    }
    SDL_Quit();
    return 0;
}
