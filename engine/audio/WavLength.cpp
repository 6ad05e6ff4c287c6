/*
 * Walks the RIFF chunks from byte 12, takes the rate and frame size from the format chunk, and
 * returns at the first data chunk with the length they give.
 */
#include "engine/audio/WavLength.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Paths.h"

namespace engine {
namespace {

constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Reads little-endian, highest byte first: 40 1F gives 0x1F40 = 8000. The caller must have checked
// the bounds.
std::uint32_t Le(std::string_view b, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

}  // namespace

std::optional<float> WavSeconds(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    std::uint32_t rate = 0, frameBytes = 0;
    bool format = false;
    // Chunks follow one another, each padded to an even length.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string_view id = b.substr(at, 4);
        const std::uint64_t length = Le(b, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (length < 16 || body + 16 > b.size()) return std::nullopt;
            const std::uint32_t tag = Le(b, body, 2), channels = Le(b, body + 2, 2),
                                bits = Le(b, body + 14, 2);
            if (tag != kPcm && tag != kFloat && tag != kExtensible) return std::nullopt;
            rate = Le(b, body + 4, 4);
            // Bits round up to whole bytes: 12-bit stereo takes 2 * 2 = 4 bytes.
            frameBytes = (bits + 7) / 8 * channels;
            format = true;
        } else if (id == "data") {
            if (!format || rate == 0 || frameBytes == 0) return std::nullopt;
            // The loop condition keeps body within the file, so the subtraction cannot wrap.
            const std::uint64_t held = std::min<std::uint64_t>(length, b.size() - body);
            return static_cast<float>(held / frameBytes) / static_cast<float>(rate);
        }
        // The 64-bit length lets the padding be added without overflow, and the cap keeps the step
        // within size_t.
        at = body + static_cast<size_t>(std::min<std::uint64_t>(length + (length & 1), b.size()));
    }
    return std::nullopt;
}

std::optional<float> WavSeconds(const std::string& path) {
    const auto bytes = Paths::ReadFile(path);
    if (!bytes) return std::nullopt;
    // The view is what selects the parsing overload; a std::string would be taken as a path.
    return WavSeconds(std::string_view(*bytes));
}

}  // namespace engine
