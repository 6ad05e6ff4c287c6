#include <cmath>

#include "Art.h"

namespace artgen::art {

void logo(Canvas& cv) {
    // The word in round strokes, each letter in a colour of the game, outlined in ink over
    // a soft shadow; the "o" is the ball. About 540 x 180, baseline 50 below the centre.
    constexpr float kStroke = 26, kOutline = 10;
    const float top = -80, mid = -34, base = 50;  // ascender, x-height, baseline
    struct Stroke {
        enum Kind { Line, Arc } kind;
        Vec2 a, b;       // a line's ends; an arc's centre and (radius, unused)
        float from, to;  // an arc's angles, clockwise on screen from +x
        Rgba color;
    };
    const Vec2 o{-110, 10}, b{78, 10}, e{188, 10};
    const float bowl = 36, ball = 38;
    const Stroke strokes[] = {
        {Stroke::Line, {-258, top}, {-216, base}, 0, 0, palette::kBlue},
        {Stroke::Line, {-216, base}, {-174, top}, 0, 0, palette::kBlue},
        {Stroke::Line, {-46, mid + 4}, {-46, base}, 0, 0, palette::kGreen},
        {Stroke::Arc, {-18, 10}, {28, 0}, 180, 300, palette::kGreen},
        {Stroke::Line, {b.x - bowl, top}, {b.x - bowl, base}, 0, 0, palette::kYellow},
        {Stroke::Arc, b, {bowl, 0}, 0, 360, palette::kYellow},
        {Stroke::Line, {e.x - bowl, e.y}, {e.x + bowl, e.y}, 0, 0, palette::kPurple},
        {Stroke::Arc, e, {bowl, 0}, 62, 360, palette::kPurple},
        {Stroke::Line, {262, top}, {262, base}, 0, 0, palette::kRed},
    };
    auto add = [&](Shape& sh, const Stroke& s, float width, Vec2 shift) {
        if (s.kind == Stroke::Line) {
            sh.line(s.a + shift, s.b + shift, width);
            return;
        }
        const float r = s.b.x;
        sh.arc(s.a + shift, r, s.from, s.to, width);
        for (float deg : {s.from, s.to}) {  // round ends
            const float rad = deg * 3.14159265f / 180.0f;
            sh.circle({s.a.x + shift.x + r * std::cos(rad), s.a.y + shift.y + r * std::sin(rad)},
                      width * 0.5f);
        }
    };
    Shape shadow = cv.shape();
    for (const Stroke& s : strokes) add(shadow, s, kStroke + kOutline, {0, 8});
    shadow.circle({o.x, o.y + 8}, ball + kOutline * 0.5f);
    shadow.fill(withAlpha(palette::kInk, 0.25f));
    Shape outline = cv.shape();
    for (const Stroke& s : strokes) add(outline, s, kStroke + kOutline, {0, 0});
    outline.circle(o, ball + kOutline * 0.5f);
    outline.fill(palette::kInk);
    for (const Stroke& s : strokes) {
        Shape letter = cv.shape();
        add(letter, s, kStroke, {0, 0});
        letter.fill(s.color);
    }
    cv.save();
    cv.translate(o.x, o.y);
    art::ball(cv, 0, palette::kRed, darken(palette::kRed, 0.2f), ball);
    cv.restore();
}

}  // namespace artgen::art
