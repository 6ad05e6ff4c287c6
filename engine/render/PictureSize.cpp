#include "engine/render/PictureSize.h"

#include <algorithm>

namespace engine {
namespace {

constexpr uint64_t kBytesPerPixel = 4;
constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::string_view kPngEnd{"IEND\xAE\x42\x60\x82", 8};

// Reads forward through the bytes; every read says whether the bytes were there.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    bool Byte(uint8_t& out) {
        if (at_ >= bytes_.size()) return false;
        out = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool U16Le(int& out) {
        uint8_t lo = 0, hi = 0;
        if (!Byte(lo) || !Byte(hi)) return false;
        out = lo | (hi << 8);
        return true;
    }
    bool U32Be(uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!Byte(b)) return false;
            out = (out << 8) | b;
        }
        return true;
    }
    bool Skip(size_t n) {
        if (bytes_.size() - at_ < n) return false;
        at_ += n;
        return true;
    }
    // A run of data sub-blocks (each a length byte and that many bytes) up to the empty one.
    bool SkipSubBlocks() {
        for (uint8_t n = 0;;) {
            if (!Byte(n)) return false;
            if (n == 0) return true;
            if (!Skip(n)) return false;
        }
    }
    std::string_view Rest() const { return bytes_.substr(at_); }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

size_t ColourTableBytes(uint8_t packed) {
    return (packed & 0x80) ? 3u * (1u << ((packed & 0x07) + 1)) : 0;
}

std::optional<PictureSize> Fail(std::string& why, std::string text) {
    why = std::move(text);
    return std::nullopt;
}

// The blocks of a GIF, walked to the trailer: the screen descriptor, then extensions and
// image descriptors, each image's pixel data skipped unread.
std::optional<PictureSize> ReadGif(std::string_view bytes, std::string& why) {
    Cursor in(bytes);
    PictureSize size;
    size.format = PictureFormat::Gif;
    uint8_t packed = 0, ignored = 0;
    if (!in.Skip(6) || !in.U16Le(size.width) || !in.U16Le(size.height) || !in.Byte(packed) ||
        !in.Byte(ignored) || !in.Byte(ignored) || !in.Skip(ColourTableBytes(packed)))
        return Fail(why, "the picture is cut short in its header");
    const uint64_t canvas = static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
    for (uint8_t block = 0;;) {
        if (!in.Byte(block)) return Fail(why, "the picture is cut short");
        if (block == 0x3B) return size;  // the trailer
        if (block == 0x21) {             // an extension: its label, then its sub-blocks
            if (!in.Byte(ignored) || !in.SkipSubBlocks()) return Fail(why, "the picture is cut short");
            continue;
        }
        if (block != 0x2C) return Fail(why, "the picture has an unknown block");
        int left = 0, top = 0, w = 0, h = 0;
        uint8_t codeSize = 0;
        if (!in.U16Le(left) || !in.U16Le(top) || !in.U16Le(w) || !in.U16Le(h) || !in.Byte(packed) ||
            !in.Skip(ColourTableBytes(packed)) || !in.Byte(codeSize) || !in.SkipSubBlocks())
            return Fail(why, "the picture is cut short");
        // What decoders disagree on is refused: a frame without pixels or outside the
        // screen, a code size no encoder writes.
        if (w == 0 || h == 0 || left + w > size.width || top + h > size.height)
            return Fail(why, "a frame of the picture lies outside its screen");
        if (codeSize < 1 || codeSize > 8) return Fail(why, "the picture has a malformed frame");
        ++size.frames;
        size.largestFrameWidth = std::max(size.largestFrameWidth, w);
        size.largestFrameHeight = std::max(size.largestFrameHeight, h);
        size.decodedBytes += (canvas + static_cast<uint64_t>(w) * static_cast<uint64_t>(h)) * kBytesPerPixel;
    }
}

// The IHDR chunk, which a PNG must start with; the file must end with its IEND chunk.
std::optional<PictureSize> ReadPng(std::string_view bytes, std::string& why) {
    Cursor in(bytes);
    uint32_t length = 0, type = 0, w = 0, h = 0;
    if (!in.Skip(kPngSignature.size()) || !in.U32Be(length) || !in.U32Be(type) || !in.U32Be(w) ||
        !in.U32Be(h))
        return Fail(why, "the picture is cut short in its header");
    if (length != 13 || type != 0x49484452u) return Fail(why, "the picture does not start with its header");
    if (bytes.size() < kPngEnd.size() || bytes.substr(bytes.size() - kPngEnd.size()) != kPngEnd)
        return Fail(why, "the picture is cut short");
    PictureSize size;
    size.format = PictureFormat::Png;
    // Dimensions above 2^31 are invalid PNG; clamp so that they still read as too large.
    size.width = static_cast<int>(std::min<uint32_t>(w, 0x7FFFFFFF));
    size.height = static_cast<int>(std::min<uint32_t>(h, 0x7FFFFFFF));
    size.frames = 1;
    size.largestFrameWidth = size.width;
    size.largestFrameHeight = size.height;
    size.decodedBytes = static_cast<uint64_t>(w) * h * kBytesPerPixel;
    return size;
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::string_view bytes, std::string& why) {
    if (bytes.empty()) return Fail(why, "empty picture");
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a") return ReadGif(bytes, why);
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) return ReadPng(bytes, why);
    return Fail(why, "not a GIF or PNG picture");
}

bool PictureFits(std::string_view bytes, const PictureLimits& limits, std::string& why) {
    const std::optional<PictureSize> size = ReadPictureSize(bytes, why);
    if (!size) return false;
    const int w = std::max(size->width, size->largestFrameWidth);
    const int h = std::max(size->height, size->largestFrameHeight);
    if (size->frames < 1 || size->width < 1 || size->height < 1) {
        why = "the picture has no pixels";
        return false;
    }
    if (w > limits.maxWidth || h > limits.maxHeight || size->frames > limits.maxFrames ||
        static_cast<uint64_t>(size->height) * size->frames > static_cast<uint64_t>(limits.maxStackedHeight) ||
        size->decodedBytes > limits.maxDecodedBytes) {
        why = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " with " +
              std::to_string(size->frames) + " frames (" + std::to_string(size->decodedBytes >> 20) +
              " MiB decoded) is too large";
        return false;
    }
    return true;
}

}  // namespace engine
