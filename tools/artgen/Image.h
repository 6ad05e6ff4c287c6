// A plain straight-alpha RGBA8 picture: what the canvas resolves to and what atlases are made of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // row-major, 4 bytes per pixel, straight alpha

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}

    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }

    // Copies src with its top-left at (x, y); the caller keeps it inside.
    void blit(const Image& src, int x, int y);
    // Straight-alpha "over" of src onto this picture, clipped to this picture.
    void composite(const Image& src, int x, int y);
};

// Writes a PNG with SDL2_image; false (with the reason on stderr) when it cannot.
bool savePng(const Image& image, const std::string& path);

}  // namespace artgen
