#pragma once
// A graphic's drawing kept at output size on the software renderer. What looks the same
// from frame to frame (walls, panels, turned springs, texts) then costs one plain copy
// instead of a stretch, a tint or a rotation every frame.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace engine {

// What a kept picture depends on; a change of any part redraws it.
class PictureKey {
public:
    void Add(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Put(bits);
    }
    void Add(const void* p) { Put(reinterpret_cast<std::uintptr_t>(p)); }
    void Add(std::uint64_t v) { Put(v); }
    bool operator==(const PictureKey&) const = default;

private:
    void Put(std::uint64_t v) {
        // A key longer than the array folds into its last slot, which still tells most apart.
        if (count_ < parts_.size())
            parts_[count_++] = v;
        else
            parts_.back() = parts_.back() * 1099511628211ull ^ v;
    }
    std::array<std::uint64_t, 20> parts_{};
    std::size_t count_ = 0;
};

// A run of one row of a picture: all opaque, or all to blend.
struct PictureRun {
    int y = 0, x = 0, length = 0;
    bool opaque = false;
};

struct KeptPicture {
    RenderTexture texture;
    PictureKey key;      // of the last frame drawn
    PictureKey content;  // the part of `key` that does not depend on where it is drawn
    PictureKey drawn;    // the key the texture holds the drawing for, when `ready`
    bool ready = false;
    bool recording = false;
    bool stretched = false;  // drawn stretched this frame (its hole, if any, is not exact)
    // Whole output pixels the picture covers when drawn; the hole inside it (relative to
    // the picture) holds nothing and is not copied.
    int x = 0, y = 0, width = 0, height = 0;
    int holeX = 0, holeY = 0, holeW = 0, holeH = 0;
    // The graphic's transform to output pixels (upright: scale and offset) when the
    // picture was drawn, and the scale of the last frame drawn.
    float scaleX = 0, scaleY = 0, originX = 0, originY = 0;
    float lastScaleX = 0, lastScaleY = 0;
    // On a software canvas: the picture read back (ARGB8888), its rows' runs, which are
    // put on the canvas directly, and where each row's runs start (one more for the end).
    std::vector<std::uint32_t> pixels;
    std::vector<PictureRun> runs;
    std::vector<int> rowStarts;
};

}  // namespace engine
