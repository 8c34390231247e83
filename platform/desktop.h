// Requests to the desktop services (printing and the like).
#pragma once
#include <SDL/SDL.h>

// STAND-IN until the desktop-services layer lands: prints nothing, which is
// also what the request does when no printing service is installed. The
// real layer replaces this file.
inline void PrintScreenImage(SDL_Surface* /*surface*/) {}
