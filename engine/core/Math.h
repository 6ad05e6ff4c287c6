#pragma once
// Small value types shared by every module: vectors, rectangles, colours and the
// 2D affine transform of the scene graph.
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Precondition: s is not zero; a zero divisor gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared, provided the limit is squared too: (3,
    // 4) gives 25 here and 5 from Length.
    constexpr float SqrLength() const { return x * x + y * y; }
    // Unit vector; vectors shorter than 1e-5 normalise to zero.
    Vec2 Normalized() const {
        // The length is tested before the division, so a zero vector cannot turn into NaN.
        float len = Length();
        return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};
// The member operator only covers the vector on the left; this one lets 2 * v compile as well.
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 converts to a Vec3 with z = 0 wherever one is expected; xy() goes
    // back and drops z.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Unit vector; vectors shorter than 1e-5 normalise to zero.
    Vec3 Normalized() const {
        float len = Length();
        return len > 1e-5f ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// Axis-aligned rectangle: x, y is the smallest corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Half-open on both axes, so neighbours that share an edge do not both claim a point on it:
    // with x = 0 and width = 10, 0 is inside and 10 is not. A zero or negative size contains
    // nothing.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color {
    // The default, opaque white, is neutral for operator*: multiplying by it leaves the other
    // colour as it was.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Maps 0..255 to 0..1 without clamping: 51 becomes 0.2 and 255 becomes 1.
    static constexpr Color Bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // t is not clamped: 0 gives p, 1 gives q, and values outside that range extrapolate.
    static Color Lerp(const Color& p, const Color& q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
};

// Sine and cosine of an angle in degrees, worked out in double precision by plain
// arithmetic only, so every machine gives the same bits (a library's sine may differ in
// the last one), and exact at every multiple of 90 degrees. Angles beyond a million turns
// come from the library.
inline void SinCosDegrees(float degrees, float& sine, float& cosine) {
    const double d = degrees;
    if (!(std::fabs(d) < 3.6e8)) {
        const double r = d * (3.14159265358979323846 / 180);
        sine = static_cast<float>(std::sin(r));
        cosine = static_cast<float>(std::cos(r));
        return;
    }
    // The nearest multiple of 90 degrees (ties to even), and what is left: both exact.
    constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52
    const double quarter = (d * (1.0 / 90) + kRound) - kRound;
    const double x = (d - quarter * 90) * (3.14159265358979323846 / 180);  // within pi/4
    // Taylor series of sin(x) / x and cos(x) in x^2, to x^12: within 1e-13 on [-pi/4, pi/4].
    constexpr double kSine[] = {
        1, -1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800, 1.0 / 6227020800};
    constexpr double kCosine[] = {1,           -1.0 / 2,       1.0 / 24,       -1.0 / 720,
                                  1.0 / 40320, -1.0 / 3628800, 1.0 / 479001600};
    const double x2 = x * x;
    double s = 0, c = 0;
#pragma GCC unroll 7
    for (int i = 6; i >= 0; --i) {
        s = s * x2 + kSine[i];
        c = c * x2 + kCosine[i];
    }
    s *= x;
    const long long q = static_cast<long long>(quarter) & 3;
    // 0 - v rather than -v: a sine or cosine that is zero is +0, as the library gives.
    const double sq = q == 0 ? s : q == 1 ? c : q == 2 ? 0 - s : 0 - c;
    const double cq = q == 0 ? c : q == 1 ? 0 - s : q == 2 ? 0 - c : s;
    sine = static_cast<float>(sq);
    cosine = static_cast<float>(cq);
}

// 2D affine transform: [a c tx; b d ty]. Applies as p' = M p.
struct Affine {
    // The defaults form the identity. (a, b) is where the x axis lands, (c, d) where the y axis
    // lands, and (tx, ty) where the origin lands.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine TRS(Vec2 t, float rotationDeg, Vec2 s) {
        float cs, sn;
        SinCosDegrees(rotationDeg, sn, cs);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine Inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-20f) return {};
        float id = 1.0f / det;
        Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // Rotation of the x axis, in degrees.
    float RotationDeg() const { return std::atan2(b, a) * kRad2Deg; }
    Vec2 Scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

// Expects lo <= hi. NaN passes through, since both comparisons are false for it.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace engine
