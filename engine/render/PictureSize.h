#pragma once
// The size of a GIF or PNG picture as its headers state it, read without decoding a
// pixel: every dimension a decoder would allocate for is known, and checked against the
// limits, before any decoder runs. Pictures from the network are checked here first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class PictureFormat { Gif, Png };

struct PictureSize {
    PictureFormat format = PictureFormat::Gif;
    int width = 0, height = 0;  // the logical screen (GIF) or the image (PNG)
    int frames = 0;
    int largestFrameWidth = 0, largestFrameHeight = 0;  // GIF frames may differ from the screen
    // What decoding allocates, at four bytes a pixel: each frame's own pixels and the
    // full-size canvas it is composed onto.
    uint64_t decodedBytes = 0;
};

struct PictureLimits {
    int maxWidth = 2048;
    int maxHeight = 2048;
    int maxStackedHeight = 8192;  // all frames one above the other
    int maxFrames = 256;
    uint64_t maxDecodedBytes = 64ull << 20;
};

// The headers read, or none with why (not a GIF or PNG, cut short, a malformed block).
std::optional<PictureSize> ReadPictureSize(std::string_view bytes, std::string& why);

// True when the picture's headers read and fit the limits; otherwise why says what did not.
bool PictureFits(std::string_view bytes, const PictureLimits& limits, std::string& why);

}  // namespace engine
