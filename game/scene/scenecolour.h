// Colours of the game's own drawing (speech bubbles, the progress apples):
// exact RGB, mapped on the screen in use, so that they match the art.
#pragma once
#include <cstdint>

#include "platform/screen.h"

struct Rgb {
    uint8_t r, g, b;
};

// The ink of the art's outlines and of the scene's texts.
constexpr Rgb kSceneInk{58, 40, 28};

inline uint32_t ScenePixel(Rgb c) { return screen->MapRGB(c.r, c.g, c.b); }
