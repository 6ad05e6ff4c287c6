// Button glyphs: solid, rounded, one colour, drawn in the unit box [-1, 1].
#include <cmath>
#include <map>

#include "Art.h"

namespace artgen::art {
namespace {

using Draw = void (*)(Canvas&, Rgba);
// Line width shared by the tray, the restart and rotate arcs and the save and upload shafts, so
// those glyphs change weight together.
constexpr float kStroke = 0.24f;

// Points left at rotation 0, and a quarter turn moves it on clockwise: at 90 the tip (-0.32, 0)
// lands on (0, -0.32), which is up because y grows downwards. The save and restore keep the turn
// from leaking into later drawing.
void chevron(Canvas& cv, Rgba k, float rotation) {
    cv.save();
    cv.rotate(rotation);
    cv.shape().polyline({{0.25f, -0.62f}, {-0.32f, 0}, {0.25f, 0.62f}}, 0.3f).fill(k);
    cv.restore();
}

// Appends a triangle and leaves the filling to the caller. dir must be a unit vector, because it
// scales both the length and the width, which is 1.5 times size. With tip (0, 0.42), dir (0, 1)
// and size 0.45 the base lies at y -0.03 and its corners at x -0.3375 and 0.3375. Shafts should
// end inside the head, past that base, so that no gap shows.
void arrowHead(Shape& s, Vec2 tip, Vec2 dir, float size) {
    Vec2 n = perpendicular(dir);
    Vec2 base = tip - dir * size;
    s.polygon({tip, base + n * (size * 0.75f), base - n * (size * 0.75f)});
}

// Samples the classic heart curve at 64 points. Its x runs from -16 to 16, so dividing by 32 makes
// size the full width: 1.75 reaches 0.875 to each side of c. The formula has y pointing up, hence
// the minus sign. The sine is negative for half the loop, which pow accepts only because the
// exponent is a whole number.
void heart(Shape& s, float size, Vec2 c) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 64; ++i) {
        float t = 2 * kPi * float(i) / 64.0f;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        pts.push_back(c + Vec2{x, y} * (size / 32.0f));
    }
    s.polygon(pts);
}

// Both thumbs come from one drawing. The half turn for down also swaps left and right, so the
// cuff, at x -0.85 to -0.49 here, ends up on the right-hand side.
void thumb(Canvas& cv, Rgba k, bool down) {
    cv.save();
    if (down) cv.rotate(180);
    cv.shape()
        .roundRect(-0.85f, -0.05f, 0.36f, 0.9f, 0.08f)
        .roundRect(-0.36f, -0.1f, 1.12f, 0.95f, 0.2f)
        .polygon({{-0.36f, -0.08f}, {-0.05f, -0.85f}, {0.2f, -0.85f}, {0.22f, -0.1f}})
        .fill(k);
    // Thickens the tip of the thumb: the bar spans y -0.92 to -0.72 and so covers the polygon's
    // flat top edge at -0.85.
    cv.shape().line({0.05f, -0.82f}, {0.14f, -0.82f}, 0.2f).fill(k);
    cv.restore();
}

void tray(Shape& s) {
    s.polyline({{-0.8f, 0.3f}, {-0.8f, 0.8f}, {0.8f, 0.8f}, {0.8f, 0.3f}}, kStroke);
}

// Appends the body, the cone and a rounded rim, and ends at x 0.02. The right-hand side stays free
// for the waves or the cross that the callers add to the same shape before filling it.
void speaker(Shape& s) {
    s.roundRect(-0.85f, -0.28f, 0.4f, 0.56f, 0.08f)
        .polygon({{-0.5f, -0.28f}, {0.0f, -0.7f}, {0.0f, 0.7f}, {-0.5f, 0.28f}});
    s.roundRect(-0.12f, -0.7f, 0.14f, 1.4f, 0.07f);
}

// A hooked arrow pointing left (undo); mirrored, it points right (redo).
void hookArrow(Canvas& cv, Rgba k, bool mirrored) {
    cv.save();
    if (mirrored) cv.scale(-1, 1);
    Shape s = cv.shape();
    s.arc({0.12f, 0.1f}, 0.5f, -90, 90, kStroke);
    s.line({0.12f, -0.4f}, {-0.42f, -0.4f}, kStroke).line({0.12f, 0.6f}, {-0.45f, 0.6f}, kStroke);
    arrowHead(s, {-0.9f, -0.4f}, {-1, 0}, 0.5f);
    s.fill(k);
    cv.restore();
}

void note(Shape& s) {
    s.ellipse({-0.45f, 0.55f}, 0.26f, 0.2f).ellipse({0.5f, 0.4f}, 0.26f, 0.2f);
    s.line({-0.22f, 0.55f}, {-0.22f, -0.55f}, 0.16f).line({0.73f, 0.4f}, {0.73f, -0.7f}, 0.16f);
    s.polygon({{-0.3f, -0.5f}, {0.81f, -0.78f}, {0.81f, -0.5f}, {-0.3f, -0.22f}});
}

const std::map<std::string, Draw>& table() {
    static const std::map<std::string, Draw> glyphs = {
        {"icon_hint",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .circle({0, -0.3f}, 0.56f)
                 .polygon({{-0.36f, 0}, {0.36f, 0}, {0.26f, 0.4f}, {-0.26f, 0.4f}})
                 .fill(k);
             cv.shape()
                 .roundRect(-0.28f, 0.48f, 0.56f, 0.16f, 0.08f)
                 .roundRect(-0.2f, 0.72f, 0.4f, 0.16f, 0.08f)
                 .fill(k);
             cv.shape().arc({0, -0.3f}, 0.34f, 200, 260, 0.1f).erase();
         }},
        {"icon_memory",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .circle({0, -0.3f}, 0.6f)
                 .polygon({{-0.53f, -0.02f}, {0.53f, -0.02f}, {0, 0.92f}})
                 .cut()
                 .circle({0, -0.3f}, 0.25f)
                 .fill(k);
         }},
        {"icon_magnet",
         [](Canvas& cv, Rgba k) {
             cv.save();
             cv.rotate(-30);
             cv.shape()
                 .arc({0, -0.15f}, 0.5f, 180, 360, 0.38f)
                 .rect(-0.69f, -0.15f, 0.38f, 0.85f)
                 .rect(0.31f, -0.15f, 0.38f, 0.85f)
                 .cut()
                 .rect(-1, 0.36f, 2, 0.1f)
                 .fill(k);
             cv.restore();
         }},
        {"icon_shield",
         [](Canvas& cv, Rgba k) {
             std::vector<Vec2> o{{0, -0.9f}};
             for (int i = 0; i <= 20; ++i) {
                 float t = float(i) / 20.0f;
                 o.push_back({0.8f * (1 - t * t * 0.97f), -0.76f + t * 1.7f});
             }
             for (int i = 20; i >= 0; --i) {
                 float t = float(i) / 20.0f;
                 o.push_back({-0.8f * (1 - t * t * 0.97f), -0.76f + t * 1.7f});
             }
             cv.shape()
                 .polygon(o)
                 .cut()
                 .polyline({{-0.32f, -0.02f}, {-0.06f, 0.24f}, {0.36f, -0.22f}}, 0.2f)
                 .fill(k);
         }},
        {"icon_restart",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             s.arc({0, 0.05f}, 0.6f, -40, 270, kStroke);
             arrowHead(s, {0.44f, -0.55f}, {1, 0}, 0.46f);
             s.fill(k);
         }},
        {"icon_rotate",
         [](Canvas& cv, Rgba k) {
             cv.save();
             cv.scale(-1, 1);
             Shape s = cv.shape();
             s.arc({0, 0.05f}, 0.6f, -40, 270, kStroke);
             arrowHead(s, {0.44f, -0.55f}, {1, 0}, 0.46f);
             s.fill(k);
             cv.restore();
         }},
        {"icon_settings",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             s.circle({0, 0}, 0.62f);
             for (int i = 0; i < 8; ++i) {
                 cv.save();
                 cv.rotate(45.0f * float(i));
                 s.roundRect(-0.17f, -0.92f, 0.34f, 0.5f, 0.08f);
                 cv.restore();
             }
             s.cut().circle({0, 0}, 0.27f);
             s.fill(k);
         }},
        {"icon_skins",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .polygon({{-0.3f, -0.78f},
                           {-0.92f, -0.45f},
                           {-0.7f, 0.02f},
                           {-0.5f, -0.08f},
                           {-0.5f, 0.8f},
                           {0.5f, 0.8f},
                           {0.5f, -0.08f},
                           {0.7f, 0.02f},
                           {0.92f, -0.45f},
                           {0.3f, -0.78f}})
                 .cut()
                 .arc({0, -0.8f}, 0.28f, 20, 160, 0.12f)
                 .fill(k);
             cv.shape().roundRect(-0.5f, 0.64f, 1.0f, 0.16f, 0.06f).fill(k);
         }},
        {"icon_levels",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .roundRect(-0.85f, -0.85f, 0.75f, 0.75f, 0.2f)
                 .roundRect(0.1f, -0.85f, 0.75f, 0.75f, 0.2f)
                 .roundRect(-0.85f, 0.1f, 0.75f, 0.75f, 0.2f)
                 .roundRect(0.1f, 0.1f, 0.75f, 0.75f, 0.2f)
                 .fill(k);
         }},
        {"icon_lobby",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .circle({0, 0}, 0.86f)
                 .cut()
                 .circle({0, 0}, 0.7f)
                 .add()
                 .ellipse({0, 0}, 0.42f, 0.86f)
                 .cut()
                 .ellipse({0, 0}, 0.28f, 0.7f)
                 .add()
                 .rect(-0.8f, -0.07f, 1.6f, 0.14f)
                 .rect(-0.07f, -0.8f, 0.14f, 1.6f)
                 .fill(k);
         }},
        {"icon_pause",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .roundRect(-0.55f, -0.7f, 0.38f, 1.4f, 0.14f)
                 .roundRect(0.17f, -0.7f, 0.38f, 1.4f, 0.14f)
                 .fill(k);
         }},
        {"icon_play",
         [](Canvas& cv, Rgba k) {
             std::vector<Vec2> tri{{-0.42f, -0.62f}, {0.62f, 0}, {-0.42f, 0.62f}};
             cv.shape().polygon(tri).polyline({tri[0], tri[1], tri[2], tri[0]}, 0.22f).fill(k);
         }},
        {"icon_next",
         [](Canvas& cv, Rgba k) {
             std::vector<Vec2> tri{{-0.62f, -0.58f}, {0.3f, 0}, {-0.62f, 0.58f}};
             cv.shape()
                 .polygon(tri)
                 .polyline({tri[0], tri[1], tri[2], tri[0]}, 0.2f)
                 .roundRect(0.4f, -0.68f, 0.26f, 1.36f, 0.12f)
                 .fill(k);
         }},
        {"icon_close",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .line({-0.55f, -0.55f}, {0.55f, 0.55f}, 0.28f)
                 .line({0.55f, -0.55f}, {-0.55f, 0.55f}, 0.28f)
                 .fill(k);
         }},
        {"icon_back",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .line({0.7f, 0}, {-0.55f, 0}, 0.26f)
                 .polyline({{-0.05f, -0.55f}, {-0.62f, 0}, {-0.05f, 0.55f}}, 0.26f)
                 .fill(k);
         }},
        {"icon_arrow_left", [](Canvas& cv, Rgba k) { chevron(cv, k, 0); }},
        {"icon_arrow_up", [](Canvas& cv, Rgba k) { chevron(cv, k, 90); }},
        {"icon_arrow_right", [](Canvas& cv, Rgba k) { chevron(cv, k, 180); }},
        {"icon_arrow_down", [](Canvas& cv, Rgba k) { chevron(cv, k, 270); }},
        {"icon_lock",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .arc({0, -0.3f}, 0.38f, 180, 360, 0.2f)
                 .line({-0.38f, -0.3f}, {-0.38f, 0}, 0.2f)
                 .line({0.38f, -0.3f}, {0.38f, 0}, 0.2f)
                 .fill(k);
             cv.shape()
                 .roundRect(-0.7f, -0.1f, 1.4f, 1.0f, 0.2f)
                 .cut()
                 .circle({0, 0.3f}, 0.14f)
                 .rect(-0.06f, 0.3f, 0.12f, 0.28f)
                 .fill(k);
         }},
        {"icon_unlock",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .arc({0.4f, -0.42f}, 0.36f, 180, 360, 0.2f)
                 .line({0.76f, -0.42f}, {0.76f, -0.25f}, 0.2f)
                 .line({0.04f, -0.42f}, {0.04f, 0}, 0.2f)
                 .fill(k);
             cv.shape()
                 .roundRect(-0.8f, -0.1f, 1.3f, 1.0f, 0.2f)
                 .cut()
                 .circle({-0.15f, 0.3f}, 0.14f)
                 .rect(-0.21f, 0.3f, 0.12f, 0.28f)
                 .fill(k);
         }},
        {"icon_key",
         [](Canvas& cv, Rgba k) {
             cv.save();
             cv.rotate(-45);
             cv.shape()
                 .circle({-0.45f, 0}, 0.42f)
                 .cut()
                 .circle({-0.45f, 0}, 0.18f)
                 .add()
                 .roundRect(-0.1f, -0.11f, 1.05f, 0.22f, 0.08f)
                 .roundRect(0.5f, 0, 0.16f, 0.36f, 0.05f)
                 .roundRect(0.76f, 0, 0.16f, 0.28f, 0.05f)
                 .fill(k);
             cv.restore();
         }},
        {"icon_chest",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .roundRect(-0.88f, -0.7f, 1.76f, 0.62f, 0.3f)
                 .roundRect(-0.88f, 0.02f, 1.76f, 0.72f, 0.12f)
                 .cut()
                 .roundRect(-0.14f, -0.22f, 0.28f, 0.38f, 0.08f)
                 .fill(k);
             cv.shape().roundRect(-0.07f, -0.15f, 0.14f, 0.24f, 0.05f).fill(k);
         }},
        {"icon_diamond",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .polygon({{-0.55f, -0.65f}, {0.55f, -0.65f}, {0.92f, -0.18f}, {0, 0.85f}, {-0.92f, -0.18f}})
                 .cut()
                 .polyline({{-0.75f, -0.16f}, {0.75f, -0.16f}}, 0.1f)
                 .polyline({{-0.28f, -0.16f}, {0, 0.6f}, {0.28f, -0.16f}}, 0.1f)
                 .fill(k);
         }},
        {"icon_like", [](Canvas& cv, Rgba k) { thumb(cv, k, false); }},
        {"icon_unlike", [](Canvas& cv, Rgba k) { thumb(cv, k, true); }},
        {"icon_star",
         [](Canvas& cv, Rgba k) {
             cv.shape().star({0, 0.06f}, 0.92f, 0.42f, 5, 0).fill(k);
         }},
        {"icon_heart",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             heart(s, 1.75f, {0, 0.02f});
             s.fill(k);
         }},
        {"icon_check",
         [](Canvas& cv, Rgba k) {
             cv.shape().polyline({{-0.6f, 0.02f}, {-0.18f, 0.45f}, {0.62f, -0.45f}}, 0.3f).fill(k);
         }},
        {"icon_plus",
         [](Canvas& cv, Rgba k) {
             cv.shape().line({-0.62f, 0}, {0.62f, 0}, 0.28f).line({0, -0.62f}, {0, 0.62f}, 0.28f).fill(k);
         }},
        {"icon_minus",
         [](Canvas& cv, Rgba k) {
             cv.shape().line({-0.62f, 0}, {0.62f, 0}, 0.28f).fill(k);
         }},
        {"icon_home",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .polyline({{-0.8f, -0.02f}, {0, -0.78f}, {0.8f, -0.02f}}, 0.22f)
                 .roundRect(-0.58f, -0.1f, 1.16f, 0.92f, 0.12f)
                 .cut()
                 .roundRect(-0.16f, 0.32f, 0.32f, 0.5f, 0.08f)
                 .fill(k);
         }},
        {"icon_sound_on",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             speaker(s);
             s.arc({0.05f, 0}, 0.36f, -45, 45, 0.14f).arc({0.05f, 0}, 0.68f, -45, 45, 0.14f);
             s.fill(k);
         }},
        {"icon_sound_off",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             speaker(s);
             s.line({0.35f, -0.28f}, {0.85f, 0.28f}, 0.16f).line({0.85f, -0.28f}, {0.35f, 0.28f}, 0.16f);
             s.fill(k);
         }},
        {"icon_music_on",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             note(s);
             s.fill(k);
         }},
        {"icon_music_off",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             note(s);
             s.cut()
                 .line({-0.8f, -0.8f}, {0.8f, 0.8f}, 0.36f)
                 .add()
                 .line({-0.8f, -0.8f}, {0.8f, 0.8f}, 0.14f);
             s.fill(k);
         }},
        {"icon_vibrate",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .roundRect(-0.36f, -0.8f, 0.72f, 1.6f, 0.16f)
                 .cut()
                 .roundRect(-0.22f, -0.62f, 0.44f, 1.1f, 0.06f)
                 .fill(k);
             cv.shape()
                 .polyline(
                     {{-0.58f, -0.45f}, {-0.72f, -0.25f}, {-0.58f, -0.05f}, {-0.72f, 0.15f}, {-0.58f, 0.35f}},
                     0.1f)
                 .polyline(
                     {{0.58f, -0.45f}, {0.72f, -0.25f}, {0.58f, -0.05f}, {0.72f, 0.15f}, {0.58f, 0.35f}},
                     0.1f)
                 .fill(k);
         }},
        {"icon_share",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .line({-0.5f, 0}, {0.5f, -0.55f}, 0.14f)
                 .line({-0.5f, 0}, {0.5f, 0.55f}, 0.14f)
                 .circle({-0.5f, 0}, 0.26f)
                 .circle({0.5f, -0.55f}, 0.26f)
                 .circle({0.5f, 0.55f}, 0.26f)
                 .fill(k);
         }},
        {"icon_video",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .roundRect(-0.9f, -0.62f, 1.8f, 1.24f, 0.26f)
                 .cut()
                 .polygon({{-0.22f, -0.32f}, {0.36f, 0}, {-0.22f, 0.32f}})
                 .fill(k);
         }},
        {"icon_gift",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .roundRect(-0.8f, -0.35f, 1.6f, 0.34f, 0.08f)
                 .roundRect(-0.68f, 0.06f, 1.36f, 0.8f, 0.08f)
                 .cut()
                 .rect(-0.09f, -0.4f, 0.18f, 1.3f)
                 .fill(k);
             cv.shape()
                 .ellipse({-0.3f, -0.55f}, 0.26f, 0.16f)
                 .ellipse({0.3f, -0.55f}, 0.26f, 0.16f)
                 .cut()
                 .ellipse({-0.3f, -0.55f}, 0.12f, 0.06f)
                 .ellipse({0.3f, -0.55f}, 0.12f, 0.06f)
                 .fill(k);
         }},
        {"icon_moon",
         [](Canvas& cv, Rgba k) {
             cv.shape().circle({0, 0}, 0.78f).cut().circle({0.38f, -0.3f}, 0.62f).fill(k);
         }},
        {"icon_sun",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             s.circle({0, 0}, 0.42f);
             for (int i = 0; i < 8; ++i)
                 s.line(direction(45.0f * float(i)) * 0.64f, direction(45.0f * float(i)) * 0.86f, 0.16f);
             s.fill(k);
         }},
        {"icon_edit",
         [](Canvas& cv, Rgba k) {
             cv.save();
             cv.rotate(45);
             cv.shape()
                 .roundRect(-0.2f, -0.9f, 0.4f, 1.3f, 0.08f)
                 .polygon({{-0.2f, 0.48f}, {0.2f, 0.48f}, {0, 0.9f}})
                 .cut()
                 .rect(-0.3f, -0.62f, 0.6f, 0.08f)
                 .fill(k);
             cv.restore();
         }},
        {"icon_save",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             tray(s);
             s.line({0, -0.85f}, {0, 0.15f}, kStroke);
             arrowHead(s, {0, 0.42f}, {0, 1}, 0.45f);
             s.fill(k);
         }},
        {"icon_upload",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             tray(s);
             s.line({0, 0.45f}, {0, -0.5f}, kStroke);
             arrowHead(s, {0, -0.88f}, {0, -1}, 0.45f);
             s.fill(k);
         }},
        {"icon_trash",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .roundRect(-0.78f, -0.68f, 1.56f, 0.2f, 0.08f)
                 .roundRect(-0.22f, -0.85f, 0.44f, 0.2f, 0.08f)
                 .fill(k);
             cv.shape()
                 .polygon({{-0.62f, -0.4f}, {0.62f, -0.4f}, {0.5f, 0.85f}, {-0.5f, 0.85f}})
                 .cut()
                 .roundRect(-0.3f, -0.2f, 0.13f, 0.85f, 0.06f)
                 .roundRect(0.17f, -0.2f, 0.13f, 0.85f, 0.06f)
                 .fill(k);
         }},
        {"icon_copy",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .roundRect(-0.78f, -0.78f, 1.1f, 1.1f, 0.2f)
                 .cut()
                 .roundRect(-0.62f, -0.62f, 0.78f, 0.78f, 0.1f)
                 .fill(k);
             cv.shape().roundRect(-0.32f, -0.32f, 1.1f, 1.1f, 0.2f).fill(k);
         }},
        {"icon_resize",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             s.line({-0.45f, 0.45f}, {0.45f, -0.45f}, 0.2f);
             arrowHead(s, {0.78f, -0.78f}, normalized({1, -1}), 0.5f);
             arrowHead(s, {-0.78f, 0.78f}, normalized({-1, 1}), 0.5f);
             s.fill(k);
         }},
        {"icon_undo", [](Canvas& cv, Rgba k) { hookArrow(cv, k, false); }},
        {"icon_redo", [](Canvas& cv, Rgba k) { hookArrow(cv, k, true); }},
        {"icon_snap",
         [](Canvas& cv, Rgba k) {
             // A grid with a square sitting on its lines.
             Shape s = cv.shape();
             for (float v : {-0.75f, 0.0f, 0.75f})
                 s.line({v, -0.85f}, {v, 0.85f}, 0.1f).line({-0.85f, v}, {0.85f, v}, 0.1f);
             s.roundRect(-0.75f, -0.75f, 0.75f, 0.75f, 0.1f);
             s.fill(k);
         }},
        {"icon_move",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             s.line({-0.55f, 0}, {0.55f, 0}, 0.18f).line({0, -0.55f}, {0, 0.55f}, 0.18f);
             arrowHead(s, {0.92f, 0}, {1, 0}, 0.4f);
             arrowHead(s, {-0.92f, 0}, {-1, 0}, 0.4f);
             arrowHead(s, {0, 0.92f}, {0, 1}, 0.4f);
             arrowHead(s, {0, -0.92f}, {0, -1}, 0.4f);
             s.fill(k);
         }},
        {"icon_gravity",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             s.circle({0, -0.45f}, 0.34f).line({0, -0.05f}, {0, 0.35f}, 0.2f);
             arrowHead(s, {0, 0.62f}, {0, 1}, 0.36f);
             s.roundRect(-0.85f, 0.7f, 1.7f, 0.16f, 0.08f);
             s.fill(k);
         }},
        {"icon_speed",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .polyline({{-0.7f, -0.55f}, {-0.15f, 0}, {-0.7f, 0.55f}}, 0.26f)
                 .polyline({{0.05f, -0.55f}, {0.6f, 0}, {0.05f, 0.55f}}, 0.26f)
                 .fill(k);
         }},
        {"icon_user",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .circle({0, -0.38f}, 0.38f)
                 .roundRect(-0.78f, 0.12f, 1.56f, 0.9f, 0.45f)
                 .cut()
                 .rect(-1, 0.82f, 2, 0.3f)
                 .fill(k);
         }},
        {"icon_mail",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .roundRect(-0.88f, -0.6f, 1.76f, 1.2f, 0.16f)
                 .cut()
                 .polyline({{-0.65f, -0.35f}, {0, 0.12f}, {0.65f, -0.35f}}, 0.14f)
                 .fill(k);
         }},
        {"icon_help",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .arc({0, -0.32f}, 0.36f, 160, 400, 0.24f)
                 .line({0.3f, -0.12f}, {0, 0.1f}, 0.24f)
                 .line({0, 0.1f}, {0, 0.28f}, 0.24f)
                 .circle({0, 0.66f}, 0.15f)
                 .fill(k);
         }},
        {"icon_info",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .circle({0, -0.6f}, 0.16f)
                 .roundRect(-0.13f, -0.25f, 0.26f, 1.05f, 0.12f)
                 .roundRect(-0.3f, -0.25f, 0.3f, 0.2f, 0.08f)
                 .fill(k);
         }},
        {"icon_offline",
         [](Canvas& cv, Rgba k) {
             // The signal fan, crossed out with a gap on each side of the stroke.
             const Vec2 c{0, 0.62f};
             cv.shape()
                 .arc(c, 0.42f, 225, 315, kStroke)
                 .arc(c, 0.82f, 225, 315, kStroke)
                 .arc(c, 1.22f, 228, 312, kStroke)
                 .circle(c, 0.16f)
                 .cut()
                 .line({-0.8f, -0.8f}, {0.8f, 0.8f}, kStroke * 2.4f)
                 .add()
                 .line({-0.8f, -0.8f}, {0.8f, 0.8f}, kStroke)
                 .fill(k);
         }},
        {"icon_clock",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .circle({0, 0}, 0.86f)
                 .cut()
                 .circle({0, 0}, 0.68f)
                 .add()
                 .line({0, 0}, {0, -0.46f}, 0.16f)
                 .line({0, 0}, {0.34f, 0.16f}, 0.16f)
                 .fill(k);
         }},
        {"icon_list",
         [](Canvas& cv, Rgba k) {
             Shape s = cv.shape();
             for (int i = -1; i <= 1; ++i)
                 s.circle({-0.68f, 0.55f * float(i)}, 0.13f)
                     .line({-0.3f, 0.55f * float(i)}, {0.75f, 0.55f * float(i)}, 0.2f);
             s.fill(k);
         }},
        {"icon_trophy",
         [](Canvas& cv, Rgba k) {
             cv.shape()
                 .polygon({{-0.5f, -0.8f},
                           {0.5f, -0.8f},
                           {0.42f, -0.1f},
                           {0.15f, 0.15f},
                           {-0.15f, 0.15f},
                           {-0.42f, -0.1f}})
                 .fill(k);
             cv.shape()
                 .arc({-0.48f, -0.42f}, 0.22f, 90, 270, 0.12f)
                 .arc({0.48f, -0.42f}, 0.22f, -90, 90, 0.12f)
                 .fill(k);
             cv.shape().rect(-0.1f, 0.1f, 0.2f, 0.42f).roundRect(-0.45f, 0.5f, 0.9f, 0.3f, 0.08f).fill(k);
         }},
    };
    return glyphs;
}

}  // namespace

// The names are copied out of the table once, on the first call, and come in the map's sorted
// order, not in the order written above. The returned reference stays valid for the rest of the
// run.
const std::vector<std::string>& glyphNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, draw] : table()) out.push_back(name);
        return out;
    }();
    return names;
}

// Needs an exact name; an unknown one draws nothing and reports nothing. Coordinates stay within
// about 1 of the origin, so the caller has to set the canvas scale and position first.
void glyph(Canvas& cv, const std::string& name, Rgba ink) {
    auto it = table().find(name);
    if (it != table().end()) it->second(cv, ink);
}

}  // namespace artgen::art
