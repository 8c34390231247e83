/*
 * Copies 16-bit pixel rows around a colour key, in blocks of eight where SSE2 exists with a plain
 * loop for the rest, and decides which surface pairs qualify.
 */
#include "platform/keyedcopy.h"

#include <SDL/SDL.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

void CopyKeyedRow16(const uint16_t* src, uint16_t* dst, int n, uint16_t key) {
    int x = 0;
#ifdef __SSE2__
    // Eight pixels at a time: blocks wholly keyed are skipped, blocks without
    // the key stored as they are, the rest blended by the key mask.
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    for (; x + 8 <= n; x += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i keyed = _mm_cmpeq_epi16(s, k);
        // Two mask bits per pixel: only the first pixel keyed gives 0x0003, all eight give 0xFFFF.
        const int bits = _mm_movemask_epi8(keyed);
        if (bits == 0xFFFF) continue;
        __m128i* d = reinterpret_cast<__m128i*>(dst + x);
        if (bits == 0) {
            _mm_storeu_si128(d, s);
            continue;
        }
        const __m128i old = _mm_loadu_si128(d);
        // Keyed lanes take the old target pixel, the others the source pixel.
        _mm_storeu_si128(d, _mm_or_si128(_mm_and_si128(keyed, old), _mm_andnot_si128(keyed, s)));
    }
#endif
    // Finishes the last n % 8 pixels, or the whole row without SSE2.
    for (; x < n; ++x)
        if (src[x] != key) dst[x] = src[x];
}

bool CanCopyKeyed16(const SDL_Surface* image, const SDL_Surface* target) {
    if (!image || !target || image == target || !image->pixels) return false;
    // Passes only when the key flag is set and the alpha flag is clear.
    if ((image->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) != SDL_SRCCOLORKEY) return false;
    if (SDL_MUSTLOCK(image)) return false;
    const SDL_PixelFormat* a = image->format;
    const SDL_PixelFormat* b = target->format;
    return a->BytesPerPixel == 2 && b->BytesPerPixel == 2 && !a->palette && !b->palette &&
           a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask && a->Amask == b->Amask;
}
