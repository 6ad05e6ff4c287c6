// Coloured item pictures: currency, chests, keys and the four in-level items.
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace artgen::art {
namespace {
const Rgba kWhite = palette::kWhite;
constexpr Rgba kInk = palette::kInk;
}  // namespace

// Draws around the canvas origin with y growing downward, as the other items here do. Everything
// scales from s, half of size: at size 64 the widest points sit at x = -30.4 and 30.4.
void gem(Canvas& cv, Rgba c, float size) {
    const float s = size * 0.5f;
    Vec2 tl{-0.62f * s, -0.56f * s}, tr{0.62f * s, -0.56f * s}, l{-0.95f * s, -0.12f * s},
        r{0.95f * s, -0.12f * s};
    Vec2 bottom{0, 0.9f * s}, ml{-0.32f * s, -0.12f * s}, mr{0.32f * s, -0.12f * s}, mt{0, -0.56f * s};
    cv.shape().polygon({tl, tr, r, bottom, l}).fill(darken(c, 0.15f));
    cv.shape().polygon({tl, mt, ml, l}).fill(lighten(c, 0.45f));
    cv.shape().polygon({mt, tr, r, mr}).fill(lighten(c, 0.2f));
    cv.shape().polygon({ml, mt, mr}).fill(lighten(c, 0.65f));
    cv.shape().polygon({l, ml, bottom}).fill(c);
    cv.shape().polygon({ml, mr, bottom}).fill(lighten(c, 0.3f));
    cv.shape().polygon({mr, r, bottom}).fill(darken(c, 0.1f));
    cv.shape().star({-0.5f * s, -0.4f * s}, 0.16f * s, 0.05f * s, 4, 0).fill(withAlpha(kWhite, 0.9f));
}

// Painted back to front: the open lid with its contents, or the closed lid, comes before the body,
// which hides whatever hangs below its top edge at -0.1 s.
void chest(Canvas& cv, bool open, float size) {
    const float s = size * 0.5f;
    Rgba wood = palette::kWood, band = palette::kGold, dark = darken(wood, 0.3f);
    if (open) {
        // Lid tipped back, a warm glow, and gems peeking out.
        cv.shape()
            .polygon({{-0.8f * s, -0.12f * s},
                      {0.8f * s, -0.12f * s},
                      {0.9f * s, -0.78f * s},
                      {-0.9f * s, -0.78f * s}})
            .fill(dark);
        cv.shape()
            .polygon({{-0.68f * s, -0.2f * s},
                      {0.68f * s, -0.2f * s},
                      {0.76f * s, -0.7f * s},
                      {-0.76f * s, -0.7f * s}})
            .fill(darken(wood, 0.55f));
        cv.shape().ellipse({0, -0.3f * s}, 0.7f * s, 0.4f * s).fill(withAlpha(palette::kYellow, 0.55f));
        // gem draws at the origin, so each one needs its own translate; without the restore the
        // offsets would add up. This gem's tip ends near y = 0.03 s, where the body later covers
        // it.
        cv.save();
        cv.translate(-0.3f * s, -0.22f * s);
        gem(cv, palette::kGem, 0.55f * s);
        cv.restore();
        cv.save();
        cv.translate(0.32f * s, -0.24f * s);
        gem(cv, rgb(255, 120, 160), 0.5f * s);
        cv.restore();
        cv.save();
        cv.translate(0.02f * s, -0.36f * s);
        gem(cv, palette::kGreen, 0.42f * s);
        cv.restore();
    } else {
        cv.shape().roundRect(-0.9f * s, -0.62f * s, 1.8f * s, 0.62f * s, 0.3f * s).fill(darken(wood, 0.1f));
        cv.shape().rect(-0.9f * s, -0.2f * s, 1.8f * s, 0.2f * s).fill(dark);
    }
    cv.shape().roundRect(-0.9f * s, -0.1f * s, 1.8f * s, 0.85f * s, 0.14f * s).fill(wood);
    cv.shape().rect(-0.9f * s, -0.1f * s, 1.8f * s, 0.12f * s).fill(dark);
    // The straps end at the body's bottom, 0.75 s, in both states: open they start at -0.1 s and
    // run 0.85 s, closed they start at -0.62 s and run 1.37 s. Change a start and its height
    // together.
    cv.shape()
        .roundRect(-0.62f * s, -(open ? 0.1f : 0.62f) * s, 0.2f * s, (open ? 0.85f : 1.37f) * s, 0.06f * s)
        .roundRect(0.42f * s, -(open ? 0.1f : 0.62f) * s, 0.2f * s, (open ? 0.85f : 1.37f) * s, 0.06f * s)
        .fill(band);
    cv.shape().roundRect(-0.17f * s, -0.2f * s, 0.34f * s, 0.4f * s, 0.08f * s).fill(band);
    cv.shape()
        .circle({0, -0.04f * s}, 0.07f * s)
        .rect(-0.025f * s, -0.04f * s, 0.05f * s, 0.14f * s)
        .fill(dark);
}

void key(Canvas& cv, Rgba c, float size) {
    const float s = size * 0.5f;
    cv.save();
    // The key is laid out level along x, bow on the left and teeth below the shaft, and the
    // rotation turns it as one piece.
    cv.rotate(-45);
    Rgba dark = darken(c, 0.25f);
    cv.shape().circle({-0.48f * s, 0}, 0.42f * s).cut().circle({-0.48f * s, 0}, 0.18f * s).fill(dark);
    // The hole keeps its centre while the lighter disc moves up and left by 0.036 s. Its edge
    // reaches 0.396 s from the old centre, inside the dark 0.42 s, so the rim stays whole but is
    // thicker at the lower right.
    cv.shape().circle({-0.5f * s, -0.03f * s}, 0.36f * s).cut().circle({-0.48f * s, 0}, 0.18f * s).fill(c);
    cv.shape().roundRect(-0.12f * s, -0.1f * s, 1.05f * s, 0.2f * s, 0.08f * s).fill(c);
    cv.shape()
        .roundRect(0.52f * s, 0.02f * s, 0.14f * s, 0.32f * s, 0.05f * s)
        .roundRect(0.76f * s, 0.02f * s, 0.14f * s, 0.26f * s, 0.05f * s)
        .fill(c);
    cv.shape()
        .roundRect(-0.1f * s, -0.08f * s, 0.95f * s, 0.06f * s, 0.03f * s)
        .fill(withAlpha(kWhite, 0.5f));
    cv.restore();
}

void lock(Canvas& cv, Rgba c, float size) {
    const float s = size * 0.5f;
    // 180 to 360 degrees is the upper half, since y points down, and the lines carry its ends on
    // to 0.1 s. The body starts at -0.1 s and is drawn after, hiding the leg ends.
    cv.shape()
        .arc({0, -0.25f * s}, 0.4f * s, 180, 360, 0.2f * s)
        .line({-0.4f * s, -0.25f * s}, {-0.4f * s, 0.1f * s}, 0.2f * s)
        .line({0.4f * s, -0.25f * s}, {0.4f * s, 0.1f * s}, 0.2f * s)
        .fill(palette::kGrey);
    cv.shape().roundRect(-0.72f * s, -0.1f * s, 1.44f * s, 1.0f * s, 0.2f * s).fill(c);
    cv.shape().roundRect(-0.72f * s, 0.6f * s, 1.44f * s, 0.3f * s, 0.2f * s).fill(darken(c, 0.15f));
    cv.shape()
        .circle({0, 0.28f * s}, 0.13f * s)
        .polygon(
            {{-0.07f * s, 0.3f * s}, {0.07f * s, 0.3f * s}, {0.1f * s, 0.55f * s}, {-0.1f * s, 0.55f * s}})
        .fill(darken(c, 0.45f));
}

void magnet(Canvas& cv, float size) {
    const float s = size * 0.5f;
    cv.save();
    cv.rotate(-30);
    // Horseshoe: red body, white-tipped poles.
    Rgba red = palette::kRed;
    // The arc's stroke is centred on its radius: 0.5 s with width 0.36 s spans 0.32 s to 0.68 s,
    // the same as the two legs. Change radius or width and the leg rectangles must follow.
    cv.shape()
        .arc({0, -0.1f * s}, 0.5f * s, 180, 360, 0.36f * s)
        .rect(-0.68f * s, -0.1f * s, 0.36f * s, 0.55f * s)
        .rect(0.32f * s, -0.1f * s, 0.36f * s, 0.55f * s)
        .fill(red);
    cv.shape().arc({0, -0.1f * s}, 0.5f * s, 200, 280, 0.1f * s).fill(withAlpha(kWhite, 0.45f));
    cv.shape()
        .roundRect(-0.68f * s, 0.45f * s, 0.36f * s, 0.34f * s, 0.06f * s)
        .roundRect(0.32f * s, 0.45f * s, 0.36f * s, 0.34f * s, 0.06f * s)
        .fill(rgb(236, 238, 248));
    // Covers the joint at 0.45 s. The strip is as tall as the tip's corner radius, 0.06 s, so it
    // also fills the rounded upper corners.
    cv.shape()
        .rect(-0.68f * s, 0.45f * s, 0.36f * s, 0.06f * s)
        .rect(0.32f * s, 0.45f * s, 0.36f * s, 0.06f * s)
        .fill(palette::kGrey);
    cv.restore();
}

void shield(Canvas& cv, Rgba c, float size) {
    const float s = size * 0.5f;
    // Top edge dips gently to the centre; the sides curve in to the tip.
    std::vector<Vec2> outline{{0, -0.84f * s}};
    // Walks down the right side. The width shrinks with t squared, so it stays broad and then
    // narrows fast: 0.606 s at t = 0.5 and 0.024 s at t = 1, which leaves a slightly blunt tip.
    for (int i = 0; i <= 24; ++i) {
        float t = float(i) / 24.0f;
        outline.push_back({0.8f * s * (1 - t * t * 0.97f), -0.74f * s + t * 1.64f * s});
    }
    // The left side runs upward so the points go round the edge in order; a second downward walk
    // would make the polygon cross itself.
    for (int i = 24; i >= 0; --i) {
        float t = float(i) / 24.0f;
        outline.push_back({-0.8f * s * (1 - t * t * 0.97f), -0.74f * s + t * 1.64f * s});
    }
    cv.shape().polygon(outline).fill(darken(c, 0.2f));
    std::vector<Vec2> inner;
    // Shrinks about the origin and lifts by 0.02 s, leaving a rim of the darker fill: the tip at
    // 0.9 s moves to 0.7 s.
    for (Vec2 p : outline) inner.push_back({p.x * 0.8f, p.y * 0.8f - 0.02f * s});
    cv.shape().polygon(inner).fill(c);
    // The highlight is a plain rectangle over the right half, and the clip trims it to the inner
    // shield. It is cleared right after so that it does not limit later drawing.
    cv.shape().polygon(inner).clip();
    cv.shape().rect(0, -s, s, 2 * s).fill(withAlpha(kWhite, 0.18f));
    cv.clearClip();
    cv.shape().star({0, -0.05f * s}, 0.3f * s, 0.13f * s, 5, 0).fill(withAlpha(kWhite, 0.95f));
}

void bulb(Canvas& cv, float size) {
    const float s = size * 0.5f;
    Rgba glow = palette::kYellow;
    // One fill for circle and neck, so no edge shows between them.
    cv.shape()
        .circle({0, -0.22f * s}, 0.58f * s)
        .polygon({{-0.36f * s, 0.12f * s},
                  {0.36f * s, 0.12f * s},
                  {0.24f * s, 0.45f * s},
                  {-0.24f * s, 0.45f * s}})
        .fill(glow);
    cv.shape().arc({0, -0.22f * s}, 0.4f * s, 200, 260, 0.1f * s).fill(withAlpha(kWhite, 0.7f));
    cv.shape()
        .roundRect(-0.26f * s, 0.46f * s, 0.52f * s, 0.14f * s, 0.06f * s)
        .roundRect(-0.26f * s, 0.64f * s, 0.52f * s, 0.14f * s, 0.06f * s)
        .fill(palette::kGrey);
    cv.shape()
        .roundRect(-0.14f * s, 0.8f * s, 0.28f * s, 0.1f * s, 0.05f * s)
        .fill(darken(palette::kGrey, 0.2f));
    // Filament: a small loop on two wires.
    cv.shape()
        .line({-0.1f * s, 0.42f * s}, {-0.1f * s, 0.02f * s}, 0.05f * s)
        .line({0.1f * s, 0.42f * s}, {0.1f * s, 0.02f * s}, 0.05f * s)
        .arc({0, 0.02f * s}, 0.1f * s, 180, 360, 0.05f * s)
        .fill(palette::kOrange);
}

void pin(Canvas& cv, Rgba c, float size) {
    const float s = size * 0.5f;
    cv.shape().ellipse({0, 0.82f * s}, 0.36f * s, 0.1f * s).fill(withAlpha(kInk, 0.2f));
    // The triangle's upper corners lie on the circle: 0.25 s below its centre, a circle of radius
    // 0.56 s reaches 0.501 s to each side, close to the 0.5 s used, so the outline has no step.
    cv.shape()
        .circle({0, -0.3f * s}, 0.56f * s)
        .polygon({{-0.5f * s, -0.05f * s}, {0.5f * s, -0.05f * s}, {0, 0.82f * s}})
        .fill(c);
    cv.shape().circle({0, -0.3f * s}, 0.24f * s).fill(kWhite);
}

void gift(Canvas& cv, Rgba box, Rgba ribbon, float size) {
    const float s = size * 0.5f;
    cv.shape().roundRect(-0.72f * s, -0.15f * s, 1.44f * s, 1.0f * s, 0.12f * s).fill(box);
    cv.shape().roundRect(-0.85f * s, -0.45f * s, 1.7f * s, 0.36f * s, 0.12f * s).fill(lighten(box, 0.15f));
    cv.shape().rect(-0.72f * s, -0.09f * s, 1.44f * s, 0.08f * s).fill(darken(box, 0.15f));
    // Laid after box, lid and shadow so that it crosses all three, from -0.45 s down to 0.85 s.
    cv.shape().rect(-0.13f * s, -0.45f * s, 0.26f * s, 1.3f * s).fill(ribbon);
    cv.shape()
        .ellipse({-0.28f * s, -0.6f * s}, 0.26f * s, 0.16f * s)
        .ellipse({0.28f * s, -0.6f * s}, 0.26f * s, 0.16f * s)
        .fill(ribbon);
    cv.shape().circle({0, -0.52f * s}, 0.12f * s).fill(darken(ribbon, 0.15f));
}

void star(Canvas& cv, Rgba c, float size) {
    const float s = size * 0.5f;
    // Slightly larger and 0.04 s lower than the star drawn on top, so the rim is heavier
    // underneath.
    cv.shape().star({0, 0.06f * s}, 0.95f * s, 0.45f * s, 5, 0).fill(darken(c, 0.15f));
    cv.shape().star({0, 0.02f * s}, 0.82f * s, 0.39f * s, 5, 0).fill(c);
    cv.shape().star({-0.2f * s, -0.22f * s}, 0.16f * s, 0.06f * s, 4, 0).fill(withAlpha(kWhite, 0.8f));
}

void hand(Canvas& cv, float size) {
    const float s = size * 0.5f;
    // A pointing hand, finger up-left, white with an ink outline.
    auto body = [&](Shape& sh, float grow) {
        // grow pushes every side outward, so width and height gain it twice, while the corner
        // radius gains it once to keep the curves parallel. With 0.08 s the 0.3 s wide finger
        // becomes 0.46 s.
        sh.roundRect(-0.2f * s - grow, -0.95f * s - grow, 0.3f * s + 2 * grow, 1.0f * s + 2 * grow,
                     0.15f * s + grow);
        sh.roundRect(-0.35f * s - grow, -0.15f * s - grow, 1.0f * s + 2 * grow, 0.95f * s + 2 * grow,
                     0.3f * s + grow);
        sh.roundRect(0.1f * s - grow, -0.38f * s - grow, 0.26f * s + 2 * grow, 0.5f * s + 2 * grow,
                     0.13f * s + grow);
        sh.roundRect(0.36f * s - grow, -0.3f * s - grow, 0.26f * s + 2 * grow, 0.45f * s + 2 * grow,
                     0.13f * s + grow);
        sh.roundRect(-0.62f * s - grow, -0.05f * s - grow, 0.4f * s + 2 * grow, 0.24f * s + 2 * grow,
                     0.12f * s + grow);
    };
    cv.save();
    cv.rotate(-15);
    // All five parts go into one shape before the fill. Grown ink first and plain white on top
    // leave a border around the joined silhouette, with no lines between the fingers.
    Shape outline = cv.shape();
    body(outline, 0.08f * s);
    outline.fill(kInk);
    Shape fill = cv.shape();
    body(fill, 0);
    fill.fill(kWhite);
    cv.shape().roundRect(-0.15f * s, -0.9f * s, 0.2f * s, 0.16f * s, 0.06f * s).fill(rgb(255, 214, 220));
    cv.restore();
}

void guideShot(Canvas& cv, bool released) {
    // The scene of a shot in a 520 x 380 box: the start mark with the ball, a finger that
    // pulled back from it, and a balloon up ahead. Pulled: the stretched band and the aim
    // dots; released: the dotted flight and the ball reaching the balloon as it pops.
    const Vec2 start{-60, 30}, pull{-175, 92}, target{170, -100};
    const Rgba faint = withAlpha(kInk, 0.35f);
    for (int i = 0; i < 12; ++i)
        cv.shape().arc(start, 40, 30.0f * float(i), 30.0f * float(i) + 14.0f, 5).fill(faint);
    auto flight = [&](float t) {  // the arc from the start mark to the balloon
        const Vec2 top{10, -215};
        const float u = 1 - t;
        return Vec2{u * u * start.x + 2 * u * t * top.x + t * t * target.x,
                    u * u * start.y + 2 * u * t * top.y + t * t * target.y};
    };
    // The ball, and the finger at the pull point (its tip on the point).
    auto ballAndFinger = [&](Vec2 ballAt, float hand) {
        cv.save();
        cv.translate(ballAt.x, ballAt.y);
        ball(cv, 0, palette::kRed, darken(palette::kRed, 0.2f), 26);
        cv.restore();
        cv.save();
        cv.translate(pull.x + 15, pull.y + 46);
        art::hand(cv, hand);
        cv.restore();
    };
    cv.save();
    cv.translate(target.x, target.y);
    if (released) {
        for (int i = 0; i < 8; ++i) {
            const float a = 45.0f * float(i) * 3.14159265f / 180.0f;
            const Vec2 d{std::cos(a), std::sin(a)};
            cv.shape().line({d.x * 44, d.y * 44}, {d.x * 66, d.y * 66}, 7).fill(balloonColor(2));
        }
        cv.shape().circle({0, 0}, 30).fill(withAlpha(balloonColor(2), 0.35f));
    } else {
        cv.scale(1.1f, 1.1f);
        balloon(cv, 0, balloonColor(2), kWhite, rgb(170, 170, 200));
    }
    cv.restore();
    if (released) {
        for (int i = 1; i < 14; ++i) cv.shape().circle(flight(float(i) / 14), 6).fill(faint);
        for (float t : {0.3f, 0.6f}) {  // the ball on its way, fading behind
            cv.save();
            const Vec2 at = flight(t);
            cv.translate(at.x, at.y);
            cv.shape().circle({0, 0}, 24).fill(withAlpha(palette::kRed, 0.25f + 0.35f * t));
            cv.restore();
        }
        ballAndFinger(flight(0.9f), 96);  // the finger lifted off where it let go
        cv.shape().circle(pull, 9).cut().circle(pull, 5).fill(faint);
    } else {
        // The band from the ball to the finger, and the dots the shot will follow.
        const Vec2 d{pull.x - start.x, pull.y - start.y};
        for (int i = 1; i < 9; ++i) {
            const float t = float(i) / 9;
            cv.shape().circle({start.x + d.x * t, start.y + d.y * t}, 5).fill(faint);
        }
        for (int i = 1; i < 6; ++i) cv.shape().circle(flight(float(i) / 14), 7).fill(withAlpha(kInk, 0.6f));
        ballAndFinger(start, 100);
    }
}

void guideControl(Canvas& cv, float size) {
    const float r = size * 0.5f;
    cv.shape().circle({0, 0.03f * r}, 0.98f * r).fill(withAlpha(kInk, 0.18f));
    cv.shape().circle({0, 0}, 0.94f * r).fill(kWhite);
    cv.shape().circle({0, 0}, 0.94f * r).cut().circle({0, 0}, 0.88f * r).fill(rgb(222, 224, 244));
    // Two curved arrows, one each way round.
    auto arrow = [&](float from, float to, Rgba c) {
        // arc is given the lower angle first whichever way the arrow runs; the direction is kept
        // in dir, which decides where the head points.
        const float ar = 0.66f * r, w = 0.13f * r;
        cv.shape().arc({0, 0}, ar, std::min(from, to), std::max(from, to), w).fill(c);
        float rad = to * 3.14159265f / 180.0f;
        Vec2 tip{ar * std::cos(rad), ar * std::sin(rad)};
        Vec2 along{-std::sin(rad), std::cos(rad)};  // clockwise tangent on screen
        Vec2 out{std::cos(rad), std::sin(rad)};
        float dir = to > from ? 1.0f : -1.0f;
        // The point leads the arc's end by 0.2 r along the tangent. For 160 to 40 the arc ends
        // near (0.51 r, 0.42 r), dir is -1, and the point lands near (0.63 r, 0.27 r).
        Vec2 head{tip.x + along.x * dir * 0.2f * r, tip.y + along.y * dir * 0.2f * r};
        cv.shape()
            .polygon({{head.x, head.y},
                      {tip.x + out.x * 0.17f * r, tip.y + out.y * 0.17f * r},
                      {tip.x - out.x * 0.17f * r, tip.y - out.y * 0.17f * r}})
            .fill(c);
    };
    // With y down, 200 to 320 passes over the top clockwise and 160 to 40 under the bottom
    // anticlockwise, so both heads end up on the right.
    arrow(200, 320, palette::kRed);
    arrow(160, 40, palette::kBlue);
    cv.shape().circle({0, 0}, 0.3f * r).fill(rgb(206, 210, 232));
    cv.shape().circle({0, -0.02f * r}, 0.26f * r).fill(palette::kYellow);
    cv.shape().circle({-0.08f * r, -0.1f * r}, 0.08f * r).fill(withAlpha(kWhite, 0.7f));
}

}  // namespace artgen::art
