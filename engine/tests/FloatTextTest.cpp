// The float texts against the standard library's shortest forms, over awkward values.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/FloatText.h"

namespace {

TEST(FloatTextTest, FixedIsTheStandardShortestFixedForm) {
    // 16777217 is 2^24 + 1, which a float cannot hold: it rounds to 16777216, and that is the text
    // expected. Negative zero must keep its sign.
    const float values[] = {0.0f,
                            -0.0f,
                            0.1f,
                            0.3f,
                            1.0f,
                            -2.5f,
                            123.456f,
                            1e-7f,
                            3.4e38f,
                            16777217.0f,
                            std::numeric_limits<float>::denorm_min(),
                            1.0f / 3.0f,
                            720.0f,
                            -0.015625f};
    for (float v : values) {
        // The fixed form writes out every zero: 3.4e38 takes 39 digits and the smallest denormal
        // 45 decimals, so 256 characters are ample.
        char buffer[256];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed).ptr;
        EXPECT_EQ(engine::ShortestFixedFloat(v), std::string(buffer, end)) << v;
    }
}

TEST(FloatTextTest, GeneralFormReadsBackAndIsTheStandardShortestForm) {
    for (float v : {0.1f, 2.0f / 3.0f, 1e20f, 1.5e-9f, 60.0f, -1.25f, 0.016666668f}) {
        const std::string text = engine::ShortestFloat(v);
        // Exact equality is meant: the text must name the very same float, not a near one.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
        char buffer[64];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        // to_chars adds no terminating zero, so the text ends at the returned pointer.
        EXPECT_EQ(text, std::string(buffer, end));
    }
}

}  // namespace
