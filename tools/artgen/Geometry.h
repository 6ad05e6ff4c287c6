// Small 2D value types shared by the drawing code.
#pragma once

#include <cmath>

namespace artgen {

constexpr float kPi = 3.14159265358979323846f;

struct Vec2 {
    float x = 0;
    float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float length(Vec2 a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
inline Vec2 normalized(Vec2 a) {
    float l = length(a);
    return l > 0 ? a * (1.0f / l) : Vec2{};
}
inline Vec2 perpendicular(Vec2 a) {
    return {-a.y, a.x};
}
// Unit vector at an angle in degrees; 0 points right, 90 points down (screen space).
inline Vec2 direction(float degrees) {
    float r = degrees * kPi / 180.0f;
    return {std::cos(r), std::sin(r)};
}

// Row-major 2x3 affine transform: p' = (a*x + b*y + tx, c*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, tx = 0;
    float c = 0, d = 1, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 applyLinear(Vec2 p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
    // Average linear scale, used to pick how finely curves are subdivided.
    float scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

    Affine then(const Affine& o) const {  // this first, then o
        return {o.a * a + o.b * c, o.a * b + o.b * d, o.a * tx + o.b * ty + o.tx,
                o.c * a + o.d * c, o.c * b + o.d * d, o.c * tx + o.d * ty + o.ty};
    }
    static Affine translation(float x, float y) { return {1, 0, x, 0, 1, y}; }
    static Affine scaling(float sx, float sy) { return {sx, 0, 0, 0, sy, 0}; }
    static Affine rotation(float degrees) {
        float r = degrees * kPi / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, -sn, 0, sn, cs, 0};
    }
};

}  // namespace artgen
