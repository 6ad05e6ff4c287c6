// png_light FILE X Y W H: the darkest and the brightest luminance (0 to 1) of the pixels
// in that box of a PNG picture, as "min max". The end-to-end checks of a re-themed
// screen read drive screenshots with it.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: png_light FILE X Y W H\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    SDL_Surface* image = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!image) {
        std::fprintf(stderr, "png_light: cannot read %s\n", argv[1]);
        return 1;
    }
    int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]);
    int x1 = std::min(image->w, x0 + std::atoi(argv[4])), y1 = std::min(image->h, y0 + std::atoi(argv[5]));
    float lo = 1, hi = 0;
    for (int y = std::max(0, y0); y < y1; ++y) {
        const auto* row = static_cast<const unsigned char*>(image->pixels) + y * image->pitch;
        for (int x = std::max(0, x0); x < x1; ++x) {
            const unsigned char* p = row + x * 4;
            float l = (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    }
    SDL_FreeSurface(image);
    if (lo > hi) {
        std::fprintf(stderr, "png_light: the box holds no pixel\n");
        return 1;
    }
    std::printf("%.3f %.3f\n", lo, hi);
    return 0;
}
