/*
 * Blends one solid colour over a rectangle of an ARGB8888 surface, in place. BlendFill clips the
 * rectangle, locks the surface if it must be locked, and works out the colour's share of the
 * result once for a whole pixel. Each row then goes through BlendRow, which takes four pixels at a
 * time where SSE2 exists and leaves the rest to BlendRowScalar. Both paths must give the same
 * bytes, or a seam would show where a row changes over.
 */
#include "engine/render/BlendFill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Every byte of the row: byte * inverse / 255 + add[byte % 4]. Exact integer division;
// the sum never passes 255 since add[k] <= 255 - inverse.
void BlendRowScalar(std::uint8_t* p, int pixels, const std::uint8_t add[4], unsigned inverse) {
    for (int i = 0; i < pixels * 4; ++i) p[i] = static_cast<std::uint8_t>(p[i] * inverse / 255 + add[i & 3]);
}

void BlendRow(std::uint8_t* p, int pixels, const std::uint8_t add[4], unsigned inverse) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set1_epi16(static_cast<short>(inverse));
    const __m128i one = _mm_set1_epi16(1);
    std::uint32_t add32;
    std::memcpy(&add32, add, 4);
    const __m128i addv = _mm_set1_epi32(static_cast<int>(add32));
    // v / 255 == (v + 1 + (v >> 8)) >> 8 for every v up to 255 * 255.
    auto div255 = [&](__m128i v) {
        // The largest product, 255 * 255 = 65025, gives 65025 + 1 + 254 = 65280, which still fits
        // an unsigned 16-bit lane; the shifts are logical, so a set top bit is not taken for a
        // sign.
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    for (; i + 4 <= pixels; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(p + i * 4);
        __m128i px = _mm_loadu_si128(at);
        __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), k));
        __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), k));
        _mm_storeu_si128(at, _mm_add_epi8(_mm_packus_epi16(lo, hi), addv));
    }
#endif
    // Finishes the last 0 to 3 pixels, or the whole row without SSE2, where i is still 0.
    BlendRowScalar(p + i * 4, pixels - i, add, inverse);
}

}  // namespace

bool BlendFill(SDL_Surface* surface, SDL_Rect rect, SDL_Color color) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    SDL_Rect clipped;
    // A rectangle that misses the surface or is empty counts as done, so the caller gets true.
    if (!SDL_IntersectRect(&rect, &bounds, &clipped)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const unsigned a = color.a;
    const unsigned inverse = 255 - a;
    // ARGB8888 in memory, little end first: blue, green, red, alpha.
    std::uint8_t add[4];
    const std::uint8_t bgra[4] = {color.b, color.g, color.r, 255};
    // With a = 128 a channel of 200 adds 200 * 128 / 255 = 100; over a 50 the result is 50 * 127 /
    // 255 + 100 = 124. The alpha byte adds a itself, so an opaque destination stays at 255.
    for (int k = 0; k < 4; ++k) add[k] = static_cast<std::uint8_t>(bgra[k] * a / 255);
    if constexpr (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
        std::uint8_t big[4] = {add[3], add[2], add[1], add[0]};
        std::memcpy(add, big, 4);
    }
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    if (a == 255) {
        // Opaque: the colour replaces what is there, as the arithmetic above would give.
        Uint32 pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255);
        for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
            // The pitch counts bytes, so it is applied before the cast, and the x offset, in
            // pixels, after it.
            auto* row = reinterpret_cast<Uint32*>(base + y * surface->pitch) + clipped.x;
            std::fill(row, row + clipped.w, pixel);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return true;
    }
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y)
        BlendRow(base + y * surface->pitch + clipped.x * 4, clipped.w, add, inverse);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
