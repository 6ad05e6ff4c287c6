#pragma once
// Conversions between engine and Box2D values, and the guards that keep hostile numbers
// out of Box2D (its asserts abort on NaN or absurd coordinates).
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// Positions beyond this are clamped: far outside any level, still safe for the broad-phase.
constexpr float kMaxCoordinate = 1.0e5f;

inline bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

inline Vec2 ToVec(const b2Vec2& v) {
    return {v.x, v.y};
}

inline b2Vec2 SafePosition(Vec2 p) {
    auto clamp = [](float v) { return std::isfinite(v) ? Clamp(v, -kMaxCoordinate, kMaxCoordinate) : 0.0f; };
    return {clamp(p.x), clamp(p.y)};
}

// std::remainder for a period y > 0, bit for bit. An x already within half a period is its
// own remainder; one within a million periods is worked out in double precision, where the
// quotient's rounding (ties to even, by the 1.5 * 2^52 trick) and x - n * y are exact, as the
// true remainder is a float. The quotient comes from a product with 1 / y (a constant once
// inlined), off from x / y by far less than 1e-6 periods, so it rounds to the same n unless
// it lies that near a tie; only then is it divided out. The library call, with its error
// handling, is left for the rest.
inline float Remainder(float x, float y) {
    const float ax = std::fabs(x);
    if (ax <= 0.5f * y) return x;
    if (!(ax < 1.0e6f * y)) return std::remainder(x, y);
    constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52
    double q = static_cast<double>(x) * (1.0 / y);
    double n = (q + kRound) - kRound;
    if (std::fabs(q - n) > 0.5 - 1e-6) {
        q = static_cast<double>(x) / y;
        n = (q + kRound) - kRound;
    }
    const float r = static_cast<float>(static_cast<double>(x) - n * y);
    return r == 0 ? std::copysign(0.0f, x) : r;
}

}  // namespace engine
