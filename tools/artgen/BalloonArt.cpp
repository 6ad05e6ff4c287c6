// Balloons: an egg-shaped body narrowing to a knot, a curly string, a flat shade and shine,
// and one decoration per look. The 15 body colours are shared by every look.
#include <cmath>

#include "Art.h"

namespace artgen::art {
namespace {

constexpr Rgba kColors[kBalloonColors] = {
    rgb(255, 99, 99),   rgb(255, 153, 72),  rgb(255, 206, 84),  rgb(160, 214, 90),  rgb(72, 199, 142),
    rgb(56, 190, 201),  rgb(84, 170, 255),  rgb(92, 124, 250),  rgb(124, 104, 238), rgb(171, 113, 235),
    rgb(240, 120, 190), rgb(255, 140, 160), rgb(255, 178, 140), rgb(110, 215, 195), rgb(190, 160, 255)};

// Body outline centred at (0, cy): rx, ry radii, the lower half tapering towards the knot.
std::vector<Vec2> bodyOutline(float cy, float rx, float ry) {
    // The points start at the top, since t = 0 gives (0, cy - ry), pass (rx, cy) at a quarter turn
    // and reach the bottom at cy + 1.05 * ry.
    std::vector<Vec2> pts;
    for (int i = 0; i < 160; ++i) {
        float t = 2 * kPi * float(i) / 160.0f;
        float down = std::max(0.0f, -std::cos(t));  // 0 on the upper half, 1 at the bottom
        // The taper grows with the square of down, so it joins the upper half without a kink: at t
        // = 135 degrees the square is 0.5, and rx = 31 gives 31 * 0.707 * 0.9, about 19.7 instead
        // of 21.9.
        float x = rx * std::sin(t) * (1 - 0.2f * down * down);
        float y = -ry * std::cos(t) * (1 + 0.05f * down * down * down);
        pts.push_back({x, cy + y});
    }
    return pts;
}

// The body spans x from -31 to 31 and y from -47 to about 28.9. The ears and shine in balloon()
// use literal positions that fit these numbers, so change them together.
constexpr float kCy = -10, kRx = 31, kRy = 37;

// Adds the heart to the caller's shape and leaves the painting to it. The curve's x runs from -16
// to 16, so dividing by 32 makes size the full width: 30 gives x from -15 to 15.
void smallHeart(Shape& s, Vec2 c, float size) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 48; ++i) {
        float t = 2 * kPi * float(i) / 48.0f;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        pts.push_back(c + Vec2{x, y} * (size / 32.0f));
    }
    s.polygon(pts);
}

// Expects the body to be the current clip, as balloon() arranges, which lets stripes and zigzags
// overrun the outline. Offsets are relative to the body centre c.
void decorate(Canvas& cv, int look, Rgba body, Rgba d) {
    const Vec2 c{0, kCy};
    switch (look) {
        case 0:  // classic: shine only
        case 6:  // pastel (body already lightened)
            break;
        case 1: {  // stripes following the curve
            Shape s = cv.shape();
            // All three go into one shape, so the translucent colour is laid down once. Their
            // half-height of 43 exceeds the body's 37 and the clip trims the rest.
            for (int i = -1; i <= 1; ++i) s.ellipse(c + Vec2{float(i) * 22.0f, 0}, 5.5f, kRy + 6);
            s.fill(withAlpha(d, 0.55f));
            break;
        }
        case 2: {  // dots
            const Vec2 dots[] = {{-14, -24}, {8, -30}, {18, -8}, {-4, -6},
                                 {-20, 4},   {10, 14}, {-8, 22}, {24, -26}};
            Shape s = cv.shape();
            for (Vec2 p : dots) s.circle(c + p, 4.5f);
            s.fill(withAlpha(d, 0.75f));
            break;
        }
        case 3: {  // heart
            Shape s = cv.shape();
            smallHeart(s, c + Vec2{0, 2}, 30);
            s.fill(withAlpha(d, 0.85f));
            break;
        }
        case 4:  // stars
            cv.shape()
                .star(c + Vec2{-8, -6}, 11, 5, 5, -10)
                .star(c + Vec2{13, 10}, 7, 3.2f, 5, 12)
                .star(c + Vec2{12, -22}, 5, 2.3f, 5, 0)
                .fill(d);
            break;
        case 5:  // smile
            cv.shape().ellipse(c + Vec2{-10, -6}, 3.4f, 4.6f).ellipse(c + Vec2{10, -6}, 3.4f, 4.6f).fill(d);
            // Angles run clockwise from the right, so 25 to 155 degrees passes through the lowest
            // point and the ends turn up.
            cv.shape().arc(c + Vec2{0, 0}, 12, 25, 155, 3.4f).fill(d);
            cv.shape()
                .ellipse(c + Vec2{-18, 6}, 4.5f, 2.8f)
                .ellipse(c + Vec2{18, 6}, 4.5f, 2.8f)
                .fill(withAlpha(rgb(255, 120, 140), 0.6f));
            break;
        case 7: {  // zigzag band
            std::vector<Vec2> zig;
            for (int i = 0; i <= 10; ++i)
                zig.push_back(c + Vec2{-40.0f + 8.0f * float(i), (i % 2 == 0) ? -2.0f : 6.0f});
            cv.shape().polyline(zig, 5).fill(withAlpha(d, 0.8f));
            std::vector<Vec2> zig2;
            for (int i = 0; i <= 10; ++i)
                zig2.push_back(c + Vec2{-40.0f + 8.0f * float(i), (i % 2 == 0) ? -16.0f : -8.0f});
            cv.shape().polyline(zig2, 3).fill(withAlpha(d, 0.5f));
            break;
        }
        case 8: {  // confetti
            // The second colour follows the body's red: 0 to 1 picks entries 2 to 9. With i % 4
            // over nine pieces, five get d, two get this colour and two get white.
            const Rgba bits[4] = {d, kColors[(int(body.r * 7) + 2) % kBalloonColors], palette::kWhite, d};
            const Vec2 at[] = {{-16, -22}, {6, -28}, {20, -12}, {-6, -8}, {-20, 6},
                               {12, 6},    {-2, 20}, {18, 22},  {-14, 24}};
            for (int i = 0; i < 9; ++i) {
                cv.save();
                cv.translate(c.x + at[i].x, c.y + at[i].y);
                cv.rotate(float(i * 47));
                cv.shape().roundRect(-3.5f, -1.8f, 7, 3.6f, 1.5f).fill(withAlpha(bits[i % 4], 0.85f));
                cv.restore();
            }
            break;
        }
        case 9: {  // kitty face (ears are drawn with the body)
            cv.shape().ellipse(c + Vec2{-10, -4}, 3.2f, 4.4f).ellipse(c + Vec2{10, -4}, 3.2f, 4.4f).fill(d);
            cv.shape().polygon({c + Vec2{-3, 4}, c + Vec2{3, 4}, c + Vec2{0, 8}}).fill(rgb(240, 110, 130));
            cv.shape()
                .line(c + Vec2{6, 7}, c + Vec2{22, 4}, 1.6f)
                .line(c + Vec2{6, 10}, c + Vec2{22, 12}, 1.6f)
                .line(c + Vec2{-6, 7}, c + Vec2{-22, 4}, 1.6f)
                .line(c + Vec2{-6, 10}, c + Vec2{-22, 12}, 1.6f)
                .fill(withAlpha(d, 0.8f));
            break;
        }
        default:
            break;
    }
}

}  // namespace

Rgba balloonColor(int index) {
    // The index is 1-based and wraps both ways: 1 and 16 give entry 0, while 0 becomes -1 and then
    // 14. The extra addition is needed because % keeps the sign of a negative value.
    return kColors[((index - 1) % kBalloonColors + kBalloonColors) % kBalloonColors];
}

int balloonLookCount() {
    // Must match the cases in decorate(), as balloon() wraps look by this count.
    return 10;
}

void balloon(Canvas& cv, int look, Rgba body, Rgba decor, Rgba string) {
    look %= balloonLookCount();
    if (look == 6) body = lighten(body, 0.4f);
    // 1.05 repeats the stretch that bodyOutline() gives its lowest point, here -10 + 38.85 =
    // 28.85, so the knot and string stay attached to the body.
    const float bottom = kCy + kRy * 1.05f;
    // String first, so the knot covers its top.
    std::vector<Vec2> curl;
    for (int i = 0; i <= 24; ++i) {
        float t = float(i) / 24.0f;
        curl.push_back({3.5f * std::sin(t * 2.2f * kPi), bottom + 4 + t * 16});
    }
    cv.shape().polyline(curl, 1.8f).fill(string);
    Rgba edge = darken(body, 0.2f);
    cv.shape().polygon({{0, bottom - 3}, {-5.5f, bottom + 5}, {5.5f, bottom + 5}}).fill(edge);
    // The ears come before the body, which covers their lower edges, and before the clip, which
    // would cut off tips at y = -49, above the body's top at -47.
    if (look == 9) {
        cv.shape()
            .polygon({{-27, -30}, {-24, -49}, {-7, -44}})
            .polygon({{27, -30}, {24, -49}, {7, -44}})
            .fill(darken(body, 0.08f));
        cv.shape()
            .polygon({{-22, -37}, {-21, -45}, {-13, -43}})
            .polygon({{22, -37}, {21, -45}, {13, -43}})
            .fill(lighten(body, 0.45f));
    }
    std::vector<Vec2> outline = bodyOutline(kCy, kRx, kRy);
    cv.shape().polygon(outline).fill(body);
    cv.shape().polygon(outline).clip();
    decorate(cv, look, body, decor);
    // Flat shade on the lower right, shine on the upper left.
    std::vector<Vec2> inner = bodyOutline(kCy - 3, kRx - 3, kRy - 2);
    for (Vec2& p : inner) p.x -= 4;
    cv.shape().polygon(outline).cut().polygon(inner).fill(withAlpha(rgb(30, 10, 60), 0.14f));
    // The clip stays on the canvas until cleared and would otherwise trim whatever is drawn next.
    cv.clearClip();
    cv.save();
    cv.translate(-14, kCy - 18);
    cv.rotate(-35);
    cv.shape().ellipse({0, 0}, 6.5f, 10).fill(withAlpha(palette::kWhite, 0.55f));
    cv.restore();
    cv.shape().circle({-20, kCy - 2}, 2.6f).fill(withAlpha(palette::kWhite, 0.45f));
}

void balloonMark(Canvas& cv, Rgba body, int seed, float radius) {
    // A splat with a few torn scraps around it; the seed only varies the outline.
    unsigned state = 2166136261u ^ unsigned(seed * 16777619);
    // Gives 0 to 1 inclusive from 16 bits of the state. Every call advances that state, so adding
    // or reordering calls changes all later values for the same seed.
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return float((state >> 8) & 0xFFFF) / 65535.0f;
    };
    std::vector<Vec2> splat;
    const int points = 9;
    float turn = next() * 40.0f;
    for (int i = 0; i < points * 2; ++i) {
        // Even points are tips at 0.78 to 1.00 of the radius and odd ones notches at 0.42 to 0.54,
        // so the outline stays spiky: radius 20 gives 15.6 to 20 against 8.4 to 10.8.
        float r = (i % 2 == 0) ? radius * (0.78f + 0.22f * next()) : radius * (0.42f + 0.12f * next());
        splat.push_back(direction(turn + 180.0f * float(i) / float(points)) * r);
    }
    cv.shape().polygon(splat).fill(withAlpha(body, 0.5f));
    cv.shape().circle({0, 0}, radius * 0.36f).fill(withAlpha(body, 0.35f));
    for (int i = 0; i < 4; ++i) {
        Vec2 p = direction(turn + 90.0f * float(i) + 45.0f) * (radius * (0.78f + 0.1f * next()));
        cv.save();
        cv.translate(p.x, p.y);
        cv.rotate(next() * 180.0f);
        cv.shape()
            .roundRect(-radius * 0.09f, -radius * 0.05f, radius * 0.18f, radius * 0.1f, radius * 0.04f)
            .fill(withAlpha(body, 0.8f));
        cv.restore();
    }
}

}  // namespace artgen::art
