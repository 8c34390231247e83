// The video-mode constructor, apart from the rest so that offscreen users
// (tests, tools) don't need the fatal-error path.
#include "base/fatal.h"
#include "platform/screen.h"

TScreen::TScreen(int w, int h, int bitsPerPixel, uint32_t flags) {
    surface = SDL_SetVideoMode(w, h, bitsPerPixel, flags);
    if (!surface && (flags & SDL_FULLSCREEN))
        surface = SDL_SetVideoMode(w, h, bitsPerPixel, flags & ~uint32_t(SDL_FULLSCREEN));
    if (!surface) FatalError("Couldn't set video mode:", SDL_GetError());
    video_ = true;
    ownsMode_ = true;
    Init(w, h);
}
