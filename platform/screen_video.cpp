// The video-mode constructor, apart from the rest so that offscreen users
// (tests, tools) don't need the fatal-error path.
#include <cstdlib>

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

void PreferPlainFramebuffer() {
    // Frames reach the window through shared memory, drawn by the software
    // renderer; no OpenGL scaling of the picture. The classic SDL 1.2 library
    // ignores all three.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
}
