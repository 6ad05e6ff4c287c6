#include "Image.h"

#include <png.h>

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
    // Rows go unfiltered at the strongest compression: the game decodes its atlases at
    // every start, and undoing a filter (Paeth above all) costs more there than a few more
    // bytes of deflate; on flat drawn art the files even come out smaller.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        for (int y = 0; y < image.height; ++y) png_write_row(png, image.pixel(0, y));
        png_write_end(png, info);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace artgen
