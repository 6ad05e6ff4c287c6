// Feeds arbitrary bytes to the path a downloaded picture takes: the header check that
// decides whether it is kept, then the decoder that shows it. Whatever is decoded must be
// within the limits the headers were checked against, and nothing the check refuses may
// decode.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/AnimatedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad input is logged, by design
        return true;
    }();
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const bool fits = engine::AnimatedImage::Check(bytes, why);
    engine::AnimatedImage picture;
    const bool loaded = picture.Load(bytes, why);
    if (loaded && !fits) std::abort();
    if (loaded) {
        const engine::PictureLimits limits = engine::AnimatedImage::Limits();
        if (picture.frameCount() < 1 || picture.frameCount() > limits.maxFrames ||
            picture.frameWidth() > limits.maxWidth ||
            picture.frameHeight() * picture.frameCount() > limits.maxHeight)
            std::abort();
        picture.PixelOf(picture.frameCount() - 1, picture.frameWidth() - 1, picture.frameHeight() - 1);
    }
    return 0;
}
