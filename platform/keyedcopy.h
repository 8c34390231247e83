// Colour-keyed copying between pictures of one 16-bit pixel format, done by
// the drawing layer itself: the library's own keyed blit tests and stores
// pixel by pixel, which made the large keyed pictures of the exercise screen
// (instruction button, line segments, button faces) the bulk of a redraw.
#pragma once
#include <cstdint>

struct SDL_Surface;

// Copies n pixels from src to dst, leaving dst as it is wherever src holds
// the key. Same result as the library's keyed blit of one row.
void CopyKeyedRow16(const uint16_t* src, uint16_t* dst, int n, uint16_t key);

// True when a blit of `image` onto `target` is a plain keyed copy this layer
// may do by itself: both 16 bits in the same format, the image colour-keyed
// with no surface alpha, and its pixels reachable without locking (the
// target is locked by the caller).
bool CanCopyKeyed16(const SDL_Surface* image, const SDL_Surface* target);
