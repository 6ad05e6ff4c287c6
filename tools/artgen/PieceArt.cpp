// Wall-theme pieces: thorns, springs and speed-up zones in a theme's wall and accent colours.
#include <cmath>

#include "Art.h"

namespace artgen::art {

void thorn(Canvas& cv, Rgba wall, Rgba accent, float r) {
    const int spikes = 12;
    std::vector<Vec2> outer;
    for (int i = 0; i < spikes * 2; ++i) {
        // Even points are tips and odd ones valleys, 15 degrees apart starting straight up: i = 0
        // gives -90 and i = 2 the next tip at -60.
        float rr = (i % 2 == 0) ? r : r * 0.68f;
        outer.push_back(direction(-90.0f + 180.0f * float(i) / float(spikes)) * rr);
    }
    cv.shape().polygon(outer).fill(darken(wall, 0.25f));
    std::vector<Vec2> inner;
    for (int i = 0; i < spikes * 2; ++i) {
        // Tips shrink more than valleys, so the dark rim measures 0.18 r at the tips and 0.08 r in
        // the valleys.
        float rr = (i % 2 == 0) ? r * 0.82f : r * 0.6f;
        inner.push_back(direction(-90.0f + 180.0f * float(i) / float(spikes)) * rr);
    }
    cv.shape().polygon(inner).fill(wall);
    cv.shape().circle({0, 0}, r * 0.5f).fill(darken(wall, 0.25f));
    cv.shape().circle({0, 0}, r * 0.42f).fill(accent);
    cv.shape().circle({-r * 0.13f, -r * 0.13f}, r * 0.13f).fill(withAlpha(palette::kWhite, 0.7f));
}

void spring(Canvas& cv, Rgba wall, Rgba accent, float w, float h) {
    const float x0 = -w * 0.5f, y0 = -h * 0.5f;
    Rgba dark = darken(wall, 0.28f);
    // Base plate.
    cv.shape().roundRect(x0 + w * 0.08f, y0 + h * 0.82f, w * 0.84f, h * 0.18f, h * 0.07f).fill(dark);
    cv.shape().roundRect(x0 + w * 0.08f, y0 + h * 0.82f, w * 0.84f, h * 0.1f, h * 0.05f).fill(wall);
    // Coil: back strokes darker, front strokes in the wall colour.
    const int turns = 4;
    float top = y0 + h * 0.3f, bottom = y0 + h * 0.84f, half = w * 0.3f, width = h * 0.075f;
    // One turn is a front stroke going down to the right over half a step and a back stroke
    // returning left over the other half, so the strokes meet end to end. With h = 100 a step is
    // 13.5. The pad, drawn later down to 0.32 h, hides the coil's start at 0.3 h.
    float step = (bottom - top) / float(turns);
    Shape back = cv.shape();
    for (int i = 0; i < turns; ++i)
        back.line({half, top + step * (float(i) + 0.5f)}, {-half, top + step * float(i + 1)}, width);
    back.fill(dark);
    // Filled after all the back strokes so that the front ones lie on top where they meet.
    Shape front = cv.shape();
    for (int i = 0; i < turns; ++i)
        front.line({-half, top + step * float(i)}, {half, top + step * (float(i) + 0.5f)}, width);
    front.fill(lighten(wall, 0.15f));
    // Pad the ball lands on.
    cv.shape().roundRect(x0, y0 + h * 0.08f, w, h * 0.24f, h * 0.1f).fill(darken(accent, 0.2f));
    cv.shape().roundRect(x0, y0 + h * 0.08f, w, h * 0.17f, h * 0.08f).fill(accent);
    cv.shape()
        .roundRect(x0 + w * 0.1f, y0 + h * 0.11f, w * 0.35f, h * 0.04f, h * 0.02f)
        .fill(withAlpha(palette::kWhite, 0.6f));
}

void speedUp(Canvas& cv, Rgba wall, Rgba accent, float w, float h) {
    const float x0 = -w * 0.5f, y0 = -h * 0.5f, rad = w * 0.22f, border = w * 0.05f;
    cv.shape().roundRect(x0, y0, w, h, rad).fill(withAlpha(wall, 0.22f));
    // The inner radius shrinks by the same border as the inset, which keeps the ring even round
    // the corners: w = 100 gives radius 22 outside and 17 inside.
    cv.shape()
        .roundRect(x0, y0, w, h, rad)
        .cut()
        .roundRect(x0 + border, y0 + border, w - 2 * border, h - 2 * border, rad - border)
        .fill(withAlpha(wall, 0.75f));
    // Three chevrons pointing up, brightest at the top: the direction the ball is sent.
    const float alphas[3] = {1.0f, 0.66f, 0.36f};
    for (int i = 0; i < 3; ++i) {
        // Height only spaces the chevrons, at 0.3, 0.52 and 0.74 of h; their shape follows w, so a
        // taller zone does not stretch them.
        float cy = y0 + h * (0.3f + 0.22f * float(i));
        cv.shape()
            .polyline({{-w * 0.28f, cy + w * 0.2f}, {0, cy - w * 0.06f}, {w * 0.28f, cy + w * 0.2f}},
                      w * 0.13f)
            .fill(withAlpha(accent, alphas[i]));
    }
}

}  // namespace artgen::art
