// Every effect the game plays exists as a short, normalised 16-bit mono 44.1 kHz WAV that
// starts and ends silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "TemplateRefs.h"

namespace vorbel_assets {
namespace {

// Base names of the WAV files; each becomes its own test case, so one bad clip does not hide the
// others.
const char* const kEffects[] = {"button",    "balloon_1", "balloon_2",    "balloon_3",
                                "balloon_4", "knock",     "fail",         "firework",
                                "level_win", "like",      "unlike",       "scatter_1",
                                "get_items", "warning",   "chest_opened", "add_diamonds"};

class Sound : public ::testing::TestWithParam<const char*> {};

// Each byte passes through uint8_t because a negative char would otherwise spread its sign into
// the higher bits. Bytes 44 AC 00 00 give 0xAC44, which is 44100. The caller must ensure that four
// bytes exist at `at`.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

TEST_P(Sound, IsAShortCleanMonoClip) {
    std::string wav =
        readFile(std::string(VORBEL_GENERATED_ASSETS) + "/Vorbel/Sounds/" + GetParam() + ".wav");
    // Makes the fixed header offsets below valid to read.
    ASSERT_GE(wav.size(), 44u);
    ASSERT_EQ(wav.compare(0, 4, "RIFF"), 0);
    ASSERT_EQ(wav.compare(8, 8, "WAVEfmt "), 0);
    EXPECT_EQ(le16(wav, 20), 1);  // PCM
    EXPECT_EQ(le16(wav, 22), 1);  // mono
    EXPECT_EQ(le32(wav, 24), 44100u);
    EXPECT_EQ(le16(wav, 34), 16);
    ASSERT_EQ(wav.compare(36, 4, "data"), 0);
    uint32_t bytes = le32(wav, 40);
    // The samples must run exactly to the end of the file. With 88200 data bytes the file has
    // 88244, and the RIFF size field says 88236.
    ASSERT_EQ(wav.size(), 44u + bytes);
    EXPECT_EQ(le32(wav, 4), 36u + bytes);

    size_t count = bytes / 2;
    double seconds = double(count) / 44100.0;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 3.0);
    std::vector<int16_t> samples(count);
    std::memcpy(samples.data(), wav.data() + 44, bytes);
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    // Together the two limits accept peaks from 16384 to 31128.
    EXPECT_GT(peak, 32767 * 0.5) << "not normalised";
    EXPECT_LT(peak, 32767 * 0.95) << "too close to clipping";
    // Fades: the clip's ends are near silence, so playing it never clicks.
    EXPECT_LT(std::abs(int(samples.front())), 330);
    // 330 is about 1% of full scale.
    EXPECT_LT(std::abs(int(samples.back())), 330);
}

INSTANTIATE_TEST_SUITE_P(Effects, Sound, ::testing::ValuesIn(kEffects));

}  // namespace
}  // namespace vorbel_assets
