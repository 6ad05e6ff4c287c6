/*
 * Splits an ARGB8888 picture into runs of opaque or translucent pixels and puts those runs on a
 * software surface as they are, stretched or tinted. RunsOf scans the pixels, and RowStartsOf
 * indexes its result by row, so that the stretched path can repeat or skip picture rows. The
 * blending functions clip to the surface, lock it where SDL requires that, and go run by run. Runs
 * hold positions only, so they must come from the same pixels and width they are drawn with.
 */
#include "engine/render/PictureRuns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// Scans row by row, left to right, so the runs come out in the row order that RowStartsOf relies
// on. A pixel buffer too short for the size gives no runs.
std::vector<PictureRun> RunsOf(const std::vector<std::uint32_t>& pixels, int width, int height,
                               SDL_Rect hole) {
    std::vector<PictureRun> runs;
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return runs;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        const bool holed = hole.w > 0 && y >= hole.y && y < hole.y + hole.h;
        // Where the row's pixels stop before the hole, and start again after it.
        const int gap = holed ? std::clamp(hole.x, 0, width) : width;
        const int resume = holed ? std::clamp(hole.x + hole.w, gap, width) : width;
        int x = 0;
        while (x < width) {
            // The hole is jumped in one step and also ends a run. With width 10 and a hole of 4 at
            // column 3, gap is 3 and resume 7, so only columns 0 to 2 and 7 to 9 are scanned.
            // Without a hole gap equals width and is never met here.
            if (x == gap) x = resume;
            const int stop = x < gap ? gap : width;
            while (x < stop && (row[x] >> 24) == 0) ++x;
            if (x >= stop) continue;
            const bool opaque = (row[x] >> 24) == 255;
            const int start = x;
            while (x < stop && (row[x] >> 24) != 0 && ((row[x] >> 24) == 255) == opaque) ++x;
            runs.push_back({y, start, x - start, opaque});
        }
    }
    return runs;
}

// A row without runs gets the same start as the row after it, so its range is empty. Runs in rows
// 0, 0 and 2 with height 3 give 0, 2, 2, 3.
std::vector<int> RowStartsOf(const std::vector<PictureRun>& runs, int height) {
    std::vector<int> starts(static_cast<size_t>(std::max(height, 0)) + 1, static_cast<int>(runs.size()));
    int at = 0;
    for (int y = 0; y < height; ++y) {
        while (at < static_cast<int>(runs.size()) && runs[static_cast<size_t>(at)].y < y) ++at;
        starts[static_cast<size_t>(y)] = at;
    }
    return starts;
}

namespace {

// Source over destination, both ARGB8888, with the arithmetic of SDL's own alpha blit.
[[gnu::always_inline]] inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    std::uint32_t alpha = s >> 24;
    std::uint32_t dalpha = d >> 24;
    // Red and blue are blended in one word with a free byte above each. A negative difference
    // wraps, but the mask drops the bits this disturbs, and adding d1 brings each channel back
    // into range.
    std::uint32_t s1 = s & 0xff00ff, d1 = d & 0xff00ff;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
    std::uint32_t s2 = s & 0xff00, d2 = d & 0xff00;
    d2 = (d2 + ((s2 - d2) * alpha >> 8)) & 0xff00;
    dalpha = alpha + (dalpha * (alpha ^ 0xff) >> 8);
    return d1 | d2 | (dalpha << 24);
}

#if defined(__SSE2__)
// Over for four pixels at once, bit for bit the same: per colour channel the packed
// arithmetic above is d + (s - d) * a / 256 rounded down, that is
// (d * (256 - a) + s * a) / 256, which stays within 16 bits; alpha a + d * (255 - a) / 256.
[[gnu::always_inline]] inline __m128i Over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c256 = _mm_set1_epi16(256), c255 = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto two = [&](__m128i s16, __m128i d16) {
        // Each pixel's alpha in all four of its lanes.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
        // The shift must be a logical one: the sum can reach 255 * 256 = 65280, which a signed
        // shift would take for a negative number.
        const __m128i colour = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(c256, a)), _mm_mullo_epi16(s16, a)), 8);
        const __m128i alpha =
            _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(c255, a)), 8));
        return _mm_or_si128(_mm_andnot_si128(alphaLanes, colour), _mm_and_si128(alphaLanes, alpha));
    };
    // No lane exceeds 255, so the saturating pack changes nothing, and it undoes the order of the
    // unpacks.
    return _mm_packus_epi16(two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                            two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
}
#endif

// dst[i] = Over(src(i), dst[i]) for n pixels, four at a time where it can; a source pixel
// with no alpha at all leaves its pixel alone.
template <class Source>
[[gnu::always_inline]] inline void OverRow(std::uint32_t* dst, int n, Source src) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        // _mm_set_epi32 takes the highest lane first, so src(i) lands in the lowest lane, matching
        // dst[i] in memory.
        const __m128i s = _mm_set_epi32(static_cast<int>(src(i + 3)), static_cast<int>(src(i + 2)),
                                        static_cast<int>(src(i + 1)), static_cast<int>(src(i)));
        auto* at = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(at);
        // Blending a source of alpha 0 would keep the colours but lower a destination alpha of 255
        // to 255 * 255 >> 8 = 254, so such pixels keep their old value through this mask.
        const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128());
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, Over4(s, d))));
    }
#endif
    // Does the last pixels, three at most after the SSE2 loop, or the whole row without it.
    for (; i < n; ++i)
        if (const std::uint32_t s = src(i); s >> 24) dst[i] = Over(s, dst[i]);
}

}  // namespace

bool BlendRuns(SDL_Surface* surface, SDL_Rect clip, int x, int y, const std::vector<std::uint32_t>& pixels,
               int width, const std::vector<PictureRun>& runs) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    // Nothing visible counts as drawn, so the result is true; false is kept for a surface that
    // could not be drawn on.
    if (!SDL_IntersectRect(&clip, &bounds, &clip)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    for (const PictureRun& run : runs) {
        int row = y + run.y;
        if (row < clip.y || row >= clip.y + clip.h) continue;
        int x0 = std::max(x + run.x, clip.x), x1 = std::min(x + run.x + run.length, clip.x + clip.w);
        if (x0 >= x1) continue;
        // x0 - x turns the clipped output column back into a picture column: with x = -3, a run at
        // column 2 and a clip starting at 0, reading starts at column 3.
        const std::uint32_t* src = pixels.data() + static_cast<size_t>(run.y) * static_cast<size_t>(width) +
                                   static_cast<size_t>(x0 - x);
        auto* dst = reinterpret_cast<std::uint32_t*>(base + row * surface->pitch) + x0;
        if (run.opaque) {
            // Copying is exact as well as quick: Over at alpha 255 would turn 255 over 0 into 254.
            std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * sizeof(std::uint32_t));
        } else {
            OverRow(dst, x1 - x0, [src](int i) { return src[i]; });
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

bool BlendRunsScaled(SDL_Surface* surface, SDL_Rect clip, float x, float y, float kx, float ky,
                     const KeptPicture& pic) {
    // Written as !(k > 0) so that a NaN scale is refused along with zero and negative ones.
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || !(kx > 0) || !(ky > 0))
        return false;
    const int width = pic.width, height = pic.height;
    if (width <= 0 || height <= 0 || pic.rowStarts.size() != static_cast<size_t>(height) + 1 ||
        pic.pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&clip, &bounds, &clip)) return true;
    // Output pixels whose centres fall inside the stretched picture.
    const auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
    // A pixel belongs to the picture from the edge its centre reaches: edge 2.5 gives pixel 2,
    // edge 2.6 gives pixel 3. Neighbours sharing an edge get the same number, so they neither
    // overlap nor leave a gap.
    const int y0 = std::max(clip.y, first(y)), y1 = std::min(clip.y + clip.h, first(y + height * ky));
    if (y0 >= y1) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    const float ix = 1 / kx, iy = 1 / ky;
    // Picture columns in 16.16 fixed point, one step an output pixel.
    const auto step = static_cast<std::int64_t>(std::lround(ix * 65536.0f));
    for (int oy = y0; oy < y1; ++oy) {
        // With y = 10 and ky = 2, output row 13 has its centre at 3.5 * 0.5 = 1.75 and takes
        // picture row 1. The clamp catches rounding at the borders.
        const int v = std::clamp(static_cast<int>(std::floor((oy + 0.5f - y) * iy)), 0, height - 1);
        const std::uint32_t* src = pic.pixels.data() + static_cast<size_t>(v) * static_cast<size_t>(width);
        auto* dst = reinterpret_cast<std::uint32_t*>(base + oy * surface->pitch);
        for (int i = pic.rowStarts[static_cast<size_t>(v)]; i < pic.rowStarts[static_cast<size_t>(v) + 1];
             ++i) {
            const PictureRun& run = pic.runs[static_cast<size_t>(i)];
            const int end = run.x + run.length;
            const int x0 = std::max(clip.x, first(x + run.x * kx)),
                      x1 = std::min(clip.x + clip.w, first(x + end * kx));
            if (x0 >= x1) continue;
            // Rounding may put the first or last pixel's column a hair outside the run.
            const std::int64_t lo = static_cast<std::int64_t>(run.x) << 16,
                               hi = (static_cast<std::int64_t>(end) << 16) - 1;
            const std::int64_t u =
                std::clamp<std::int64_t>(std::llround((x0 + 0.5f - x) * ix * 65536.0f), lo, hi);
            // Counts the pixels whose column stays within the run, since the rounded step can
            // drift past its end. For columns 0 to 3 at kx = 2 and x = 0, u is 16384, step 32768
            // and hi 262143, which gives 7 + 1 = 8 pixels, the full width.
            const int n = std::min(x1 - x0, static_cast<int>((hi - u) / step) + 1);
            std::uint32_t* out = dst + x0;
            if (run.opaque)
                for (int i = 0; i < n; ++i) out[i] = src[(u + i * step) >> 16];
            else
                OverRow(out, n, [src, u, step](int i) { return src[(u + i * step) >> 16]; });
            // Any pixel left over takes the run's last column.
            for (int i = n; i < x1 - x0; ++i) out[i] = run.opaque ? src[end - 1] : Over(src[end - 1], out[i]);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

bool BlendRunsTinted(SDL_Surface* surface, SDL_Rect clip, int x, int y, const KeptPicture& pic,
                     SDL_Color tint) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (pic.pixels.size() < static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height)) return false;
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&clip, &bounds, &clip)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    const std::uint32_t ta = tint.a, tr = tint.r, tg = tint.g, tb = tint.b;
    // The opaque flag is not used here, because the tint's alpha can make an opaque run
    // translucent.
    for (const PictureRun& run : pic.runs) {
        const int row = y + run.y;
        if (row < clip.y || row >= clip.y + clip.h) continue;
        const int x0 = std::max(x + run.x, clip.x), x1 = std::min(x + run.x + run.length, clip.x + clip.w);
        if (x0 >= x1) continue;
        const std::uint32_t* src = pic.pixels.data() +
                                   static_cast<size_t>(run.y) * static_cast<size_t>(pic.width) +
                                   static_cast<size_t>(x0 - x);
        auto* dst = reinterpret_cast<std::uint32_t*>(base + row * surface->pitch) + x0;
        // The AND is 255 only when all three channels are 255.
        if ((tr & tg & tb) == 255) {  // fading only: the colours stay
            // Only the alpha is scaled, so 200 under a tint alpha of 128 becomes 200 * 128 / 255 =
            // 100.
            OverRow(dst, x1 - x0,
                    [src, ta](int i) { return ((src[i] >> 24) * ta / 255) << 24 | (src[i] & 0xffffff); });
            continue;
        }
        for (int i = 0; i < x1 - x0; ++i) {
            const std::uint32_t s = src[i];
            // Dividing by 255 rather than shifting by 8 lets a tint channel of 255 leave its
            // channel unchanged.
            const std::uint32_t a = (s >> 24) * ta / 255, r = (s >> 16 & 0xff) * tr / 255,
                                g = (s >> 8 & 0xff) * tg / 255, b = (s & 0xff) * tb / 255;
            // Faint pixels can round to alpha 0 (1 * 128 / 255) and are skipped, as in OverRow.
            if (a) dst[i] = Over(a << 24 | r << 16 | g << 8 | b, dst[i]);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
