/*
 * Renders short looping scenes as GIF frames. A table pairs each banner name with its draw
 * function; buildPromoBanner finds the name and calls that function once per frame through render,
 * which puts the origin at the centre. The scenes keep no state: a frame follows from phase alone,
 * which runs from 0 up to but not including 1. Motion has to repeat over a whole phase, so that
 * the last frame leads back into the first.
 */
#include "PromoArt.h"

#include <cmath>
#include <functional>

#include "Art.h"

namespace artgen {
namespace {

constexpr float kW = kPromoBannerWidth, kH = kPromoBannerHeight;

void backdrop(Canvas& cv, Rgba top, Rgba bottom) {
    // Opaque to the edges: a GIF has no soft alpha for rounded corners.
    cv.shape().rect(-kW / 2, -kH / 2, kW, kH).fill(Gradient{{0, -kH / 2}, {0, kH / 2}, top, bottom});
}

// Planets circling a sun; the phase turns them one full orbit over the loop.
void orbitGarden(Canvas& cv, float phase) {
    backdrop(cv, rgb(36, 30, 92), rgb(70, 40, 130));
    for (int i = 0; i < 14; ++i) {
        // (i * 5) % 3 cycles through 0, 2, 1, so the heights go -60, 34, -13 and look scattered,
        // yet stay the same in every frame.
        const float x = -220 + 34 * i, y = -60 + 47 * ((i * 5) % 3);
        const float twinkle = 0.4f + 0.6f * std::fabs(std::sin(phase * 2 * kPi + i));
        cv.shape().star({x, y}, 5, 2, 4, 0).fill(withAlpha(rgb(255, 250, 210), twinkle));
    }
    const Vec2 sun{0, 0};
    cv.shape().circle(sun, 34).fill(rgb(255, 196, 64));
    cv.shape().circle(sun, 24).fill(rgb(255, 226, 120));
    // speed counts orbits per loop and its sign gives the direction. It must be a whole number, or
    // the planet would jump when the loop restarts.
    const struct {
        float rx, ry, r, speed;
        Rgba c;
    } planets[] = {{80, 26, 10, 1, rgb(120, 220, 160)},
                   {150, 48, 15, -1, rgb(110, 170, 255)},
                   {210, 64, 9, 2, rgb(255, 120, 150)}};
    for (const auto& p : planets) {
        cv.shape()
            .ellipse(sun, p.rx, p.ry)
            .cut()
            .ellipse(sun, p.rx - 1.5f, p.ry - 1.5f)
            .fill(withAlpha(rgb(255, 255, 255), 0.25f));
        const float a = phase * 2 * kPi * p.speed;
        cv.shape().circle({sun.x + p.rx * std::cos(a), sun.y + p.ry * std::sin(a)}, p.r).fill(p.c);
    }
}

// A stack of blocks that sways and settles.
void tiltTower(Canvas& cv, float phase) {
    backdrop(cv, rgb(255, 214, 150), rgb(255, 160, 110));
    cv.shape().rect(-kW / 2, 56, kW, 24).fill(rgb(120, 80, 60));
    const Rgba colours[] = {rgb(80, 120, 240), rgb(240, 90, 110), rgb(70, 190, 140), rgb(250, 200, 60),
                            rgb(160, 100, 230)};
    const float sway = 7 * std::sin(phase * 2 * kPi);
    for (int i = 0; i < 5; ++i) {
        cv.save();
        // Shift and tilt both grow with i, so the bottom block stays put while the top one, at the
        // full sway of 7, moves 16.8 and turns 14 degrees. Translating first makes each block turn
        // about its own centre.
        cv.translate(sway * i * 0.6f, 36 - i * 24.0f);
        cv.rotate(sway * 0.5f * i);
        cv.shape().roundRect(-44 + 4 * i, -11, 88 - 8 * i, 22, 5).fill(colours[i]);
        cv.shape().roundRect(-40 + 4 * i, -9, 80 - 8 * i, 6, 3).fill(withAlpha(rgb(255, 255, 255), 0.35f));
        cv.restore();
    }
    for (int side = -1; side <= 1; side += 2)
        cv.shape()
            .circle({side * 170.0f, -30 + 10 * std::sin(phase * 2 * kPi + side)}, 22)
            .fill(withAlpha(rgb(255, 255, 255), 0.45f));
}

// A paper boat riding rolling waves.
void paperFerry(Canvas& cv, float phase) {
    backdrop(cv, rgb(170, 225, 255), rgb(90, 170, 240));
    cv.shape().circle({170, -40}, 26).fill(rgb(255, 240, 150));
    const float t = phase * 2 * kPi;
    const float bob = 6 * std::sin(t);
    cv.save();
    // The bob keeps step with the back wave, whose height at x = 0 is 34 + 7 sin t, so the boat
    // moves with the water. The tilt uses the cosine and is level at both ends of the bob.
    cv.translate(0, 8 + bob);
    cv.rotate(6 * std::cos(t));
    cv.shape().polygon({{-60, 0}, {60, 0}, {40, 24}, {-40, 24}}).fill(rgb(250, 250, 245));
    cv.shape().polygon({{-6, 0}, {-6, -56}, {36, 0}}).fill(rgb(240, 100, 90));
    cv.restore();
    for (int row = 0; row < 2; ++row) {
        std::vector<Vec2> wave;
        const float base = 34 + row * 22.0f;
        for (int x = -240; x <= 240; x += 12)
            wave.push_back({float(x), base + 7 * std::sin(x * 0.04f + t * (row ? -1 : 1))});
        // Two bottom corners close the wave line into a filled body of water.
        wave.push_back({240, 80});
        wave.push_back({-240, 80});
        cv.shape().polygon(wave).fill(row ? rgb(40, 110, 200) : withAlpha(rgb(60, 140, 220), 0.85f));
    }
}

// Paper lanterns swinging on a rope at dusk.
void lanternSwing(Canvas& cv, float phase) {
    backdrop(cv, rgb(60, 40, 90), rgb(200, 90, 110));
    std::vector<Vec2> rope;
    for (int x = -240; x <= 240; x += 10) rope.push_back({float(x), -60 + 0.0006f * x * x * -1 + 20});
    cv.shape().polyline(rope, 3).fill(rgb(40, 30, 50));
    const Rgba glow[] = {rgb(255, 190, 80), rgb(255, 120, 90), rgb(255, 220, 120), rgb(250, 150, 200)};
    for (int i = 0; i < 4; ++i) {
        const float x = -150 + 100.0f * i;
        const float top = -40 - 0.0006f * x * x + 20;
        const float swing = 14 * std::sin(phase * 2 * kPi + i * 1.3f);
        cv.save();
        cv.translate(x, top);
        // The origin now lies at the top of the string, so the whole lantern swings about that
        // point; the 1.3 per lantern keeps them out of step.
        cv.rotate(swing);
        cv.shape().line({0, 0}, {0, 20}, 2).fill(rgb(40, 30, 50));
        cv.shape().circle({0, 52}, 40).fill(withAlpha(glow[i], 0.25f));
        cv.shape().ellipse({0, 52}, 22, 30).fill(glow[i]);
        cv.shape().rect(-10, 20, 20, 6).fill(rgb(60, 40, 40));
        cv.shape().rect(-10, 78, 20, 6).fill(rgb(60, 40, 40));
        cv.restore();
    }
}

struct Banner {
    const char* name;
    void (*draw)(Canvas&, float phase);
};

const Banner kBanners[] = {{"orbit_garden", orbitGarden},
                           {"tilt_tower", tiltTower},
                           {"paper_ferry", paperFerry},
                           {"lantern_swing", lanternSwing}};

}  // namespace

const std::vector<std::string>& promoBannerNames() {
    // Built once, on first use, from the same table that buildPromoBanner searches, so the
    // reference stays valid and each listed name can be built.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Banner& b : kBanners) out.push_back(b.name);
        return out;
    }();
    return names;
}

std::vector<GifFrame> buildPromoBanner(const std::string& name) {
    std::vector<GifFrame> frames;
    for (const Banner& b : kBanners) {
        if (name != b.name) continue;
        for (int i = 0; i < kPromoFrames; ++i) {
            // Dividing by the frame count stops at 11/12: a phase of 1 would repeat frame 0 and
            // make the loop stall.
            const float phase = float(i) / kPromoFrames;
            frames.push_back(
                {render(
                     kPromoBannerWidth, kPromoBannerHeight, [&](Canvas& cv) { b.draw(cv, phase); }, 2),
                 8});
        }
    }
    return frames;
}

}  // namespace artgen
