/*
 * Copies or blends one picture into another and saves the result as a PNG. Pixels are reached
 * through pixel(), which checks no bounds, so blit relies on its caller while composite clips its
 * own loops.
 */
#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace artgen {

void Image::blit(const Image& src, int x, int y) {
    for (int row = 0; row < src.height; ++row)
        std::memcpy(pixel(x, y + row), src.pixel(0, row), size_t(src.width) * 4);
}

void Image::composite(const Image& src, int x, int y) {
    // A negative offset skips the part of src beyond the edge: with x = -3 the columns start at 3,
    // so x + col starts at 0.
    for (int row = std::max(0, -y); row < src.height && y + row < height; ++row) {
        for (int col = std::max(0, -x); col < src.width && x + col < width; ++col) {
            const uint8_t* s = src.pixel(col, row);
            uint8_t* d = pixel(x + col, y + row);
            float sa = s[3] / 255.0f, da = d[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            for (int k = 0; k < 3; ++k) {
                // Dividing by the resulting alpha keeps the colour straight; a fully clear result
                // has nothing to divide by and becomes 0. White at alpha 128 over opaque black
                // gives 128.
                float v = oa > 0 ? (s[k] * sa + d[k] * da * (1 - sa)) / oa : 0;
                d[k] = uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
            }
            d[3] = uint8_t(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
}

bool savePng(const Image& image, const std::string& path) {
    // The surface borrows the pixels instead of copying them, so image must outlive it and
    // SDL_FreeSurface leaves them alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "artgen: cannot wrap %dx%d image: %s\n", image.width, image.height,
                     SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace artgen
