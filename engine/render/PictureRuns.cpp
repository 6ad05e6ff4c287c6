/*
 * Turns an ARGB8888 picture into horizontal runs of its visible pixels and later puts those runs
 * on a software surface. RunsOf does the scanning once, so BlendRuns need not look at transparent
 * pixels again at each copy. The runs hold positions only: BlendRuns must get the same pixel array
 * and width they were made from. Opaque runs are copied as bytes, while soft ones go through Over
 * pixel by pixel.
 */
#include "engine/render/PictureRuns.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::vector<PictureRun> RunsOf(const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::vector<PictureRun> runs;
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return runs;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        int x = 0;
        while (x < width) {
            std::uint32_t a = row[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            // A run ends at a transparent pixel or where opacity changes: alphas 0, 255, 255, 128
            // give an opaque run at 1 of length 2, then a soft one at 3 of length 1.
            bool opaque = a == 255;
            int start = x;
            while (x < width && (row[x] >> 24) != 0 && ((row[x] >> 24) == 255) == opaque) ++x;
            runs.push_back({y, start, x - start, opaque});
        }
    }
    return runs;
}

namespace {

// Source over destination, both ARGB8888, with the arithmetic of SDL's own alpha blit.
std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    std::uint32_t alpha = s >> 24;
    std::uint32_t dalpha = d >> 24;
    std::uint32_t s1 = s & 0xff00ff, d1 = d & 0xff00ff;
    // Red and blue share one multiply. A negative difference wraps in unsigned arithmetic, and the
    // mask drops the stray bits.
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
    std::uint32_t s2 = s & 0xff00, d2 = d & 0xff00;
    d2 = (d2 + ((s2 - d2) * alpha >> 8)) & 0xff00;
    dalpha = alpha + (dalpha * (alpha ^ 0xff) >> 8);
    return d1 | d2 | (dalpha << 24);
}

}  // namespace

bool BlendRuns(SDL_Surface* surface, SDL_Rect clip, int x, int y, const std::vector<std::uint32_t>& pixels,
               int width, const std::vector<PictureRun>& runs) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    // Nothing visible counts as done, so the caller does not fall back to a texture copy.
    if (!SDL_IntersectRect(&clip, &bounds, &clip)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    for (const PictureRun& run : runs) {
        int row = y + run.y;
        if (row < clip.y || row >= clip.y + clip.h) continue;
        // With x = -3, a run at 1 of length 5 and a clip from 0, x0 is 0 and x1 is 3; the source
        // then starts at picture column x0 - x = 3.
        int x0 = std::max(x + run.x, clip.x), x1 = std::min(x + run.x + run.length, clip.x + clip.w);
        if (x0 >= x1) continue;
        const std::uint32_t* src = pixels.data() + static_cast<size_t>(run.y) * static_cast<size_t>(width) +
                                   static_cast<size_t>(x0 - x);
        auto* dst = reinterpret_cast<std::uint32_t*>(base + row * surface->pitch) + x0;
        if (run.opaque) {
            std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * sizeof(std::uint32_t));
        } else {
            for (int i = 0; i < x1 - x0; ++i) dst[i] = Over(src[i], dst[i]);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
