/*
 * Builds small WAV files in memory from nested helpers and checks the length WavSeconds finds in
 * each, or that it refuses them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/WavLength.h"

using engine::WavSeconds;

namespace {

std::string U32(std::uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string U16(std::uint16_t v) {
    return {char(v), char(v >> 8)};
}
// The declared size is separate from the body, so a case can claim more bytes than it holds. Odd
// bodies get the padding byte that the reader skips.
std::string Chunk(const std::string& id, const std::string& body, std::uint32_t declared) {
    return id + U32(declared) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    const std::string body = U16(tag) + U16(channels) + U32(rate) + U32(rate * channels * bits / 8) +
                             U16(channels * bits / 8) + U16(bits);
    // The fields add up to 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    return Chunk("fmt ", body, 16);
}
std::string Wav(const std::string& chunks) {
    return "RIFF" + U32(4 + chunks.size()) + "WAVE" + chunks;
}
std::string Data(size_t bytes, std::uint32_t declared) {
    // The fill value is arbitrary, as samples do not affect the length.
    return Chunk("data", std::string(bytes, '\x10'), declared);
}

}  // namespace

// The silent back end keeps a voice playing for its clip's length, read from the headers.
TEST(WavLengthTest, LengthComesFromTheHeadersOrTheFileIsRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        float seconds;  // < 0: refused
    };
    // Some expected values worked out: 403 bytes of 4-byte frames hold 100 whole frames, 0.1 s at
    // 1000 Hz; 250 bytes held of 1000 declared give 0.25 s. The RIFX case has the full 12 header
    // bytes, so it is refused for its tag, not its size.
    const Case cases[] = {
        {"16-bit mono", Wav(Fmt(1, 1, 8000, 16) + Data(8000, 8000)), 0.5f},
        {"16-bit stereo, odd bytes drop the half frame", Wav(Fmt(1, 2, 1000, 16) + Data(403, 403)), 0.1f},
        {"float, a list chunk before the data",
         Wav(Fmt(3, 1, 100, 32) + Chunk("LIST", "abc", 3) + Data(40, 40)), 0.1f},
        {"data cut short of what it declares", Wav(Fmt(1, 1, 1000, 8) + Data(250, 1000)), 0.25f},
        {"no data chunk", Wav(Fmt(1, 1, 8000, 16)), -1},
        {"data before its format", Wav(Data(8, 8) + Fmt(1, 1, 8000, 16)), -1},
        {"compressed samples", Wav(Fmt(2, 1, 8000, 4) + Data(8, 8)), -1},
        {"a rate of zero", Wav(Fmt(1, 1, 0, 16) + Data(8, 8)), -1},
        {"not a WAV", "RIFX" + U32(4) + "WAVE", -1},
        {"empty", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The explicit view keeps the bytes from being taken as a file path.
        const auto seconds = WavSeconds(std::string_view(c.bytes));
        if (c.seconds < 0) {
            EXPECT_FALSE(seconds);
        } else {
            // ASSERT leaves the test here, before an empty result could be dereferenced.
            ASSERT_TRUE(seconds);
            EXPECT_FLOAT_EQ(*seconds, c.seconds);
        }
    }
}
