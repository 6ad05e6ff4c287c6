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

// std::remainder for a period y > 0. An x already within half a period is its own
// remainder, exactly, so the common case (a small turn) skips the library call.
inline float Remainder(float x, float y) {
    return std::fabs(x) <= 0.5f * y ? x : std::remainder(x, y);
}

}  // namespace engine
