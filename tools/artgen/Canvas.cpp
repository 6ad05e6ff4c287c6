/*
 * Turns vector primitives into anti-aliased pixels. Points pass through raster(), which applies
 * the canvas transform and draws them white or black into one mask shared by the whole canvas;
 * fill(), erase() and clip() then go through composite(), which visits the touched pixels and
 * wipes them. Paint collects as premultiplied floats at mask resolution until resolve() averages
 * it down. Because the mask is shared, finish one Shape before drawing into another, and keep the
 * canvas alive longer than its shapes.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL2_gfxPrimitives.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace artgen {

// If SDL gives no surface or renderer, renderer_ stays null: raster() and composite() then do
// nothing and resolve() returns a fully transparent image. premultiplied_ is sized from maskW_ and
// maskH_, so those must stay declared before it.
Canvas::Canvas(int width, int height, int supersample)
    : width_(width),
      height_(height),
      ss_(supersample),
      maskW_(width * supersample),
      maskH_(height * supersample),
      premultiplied_(size_t(maskW_) * maskH_ * 4, 0.0f) {
    mask_ = SDL_CreateRGBSurfaceWithFormat(0, maskW_, maskH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (mask_) {
        SDL_FillRect(mask_, nullptr, 0);
        renderer_ = SDL_CreateSoftwareRenderer(mask_);
    }
    if (!renderer_) std::fprintf(stderr, "artgen: no software renderer: %s\n", SDL_GetError());
}

Canvas::~Canvas() {
    // The renderer draws into mask_, so it has to go first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (mask_) SDL_FreeSurface(mask_);
}

void Canvas::restore() {
    if (stack_.empty()) return;
    transform_ = stack_.back();
    stack_.pop_back();
}

Image Canvas::resolve(bool dither) const {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Image out(width_, height_);
    const float norm = 1.0f / float(ss_ * ss_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < ss_; ++sy) {
                const float* p = &premultiplied_[(size_t(y * ss_ + sy) * maskW_ + size_t(x) * ss_) * 4];
                for (int sx = 0; sx < ss_; ++sx, p += 4)
                    for (int k = 0; k < 4; ++k) sum[k] += p[k];
            }
            uint8_t* d = out.pixel(x, y);
            float a = sum[3] * norm;
            // Without dither this is plain rounding. With it, the threshold runs from 1/32 to
            // 31/32 by position: a level of 100.3 becomes 101 where the table holds 11 or more, 5
            // cells of 16, and 100 elsewhere.
            float threshold = dither ? (float(kBayer[y % 4][x % 4]) + 0.5f) / 16.0f : 0.5f;
            for (int k = 0; k < 3; ++k) {
                // Averaging premultiplied values and dividing by alpha afterwards keeps empty
                // samples from darkening the edges. Alpha 0 gives black instead of a division by
                // zero.
                float v = a > 0 ? sum[k] * norm / a : 0;
                d[k] = uint8_t(std::clamp(std::floor(v * 255.0f + threshold), 0.0f, 255.0f));
            }
            d[3] = uint8_t(std::clamp(a * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
    return out;
}

int Shape::segmentsFor(float radius) const {
    // Aims at one segment per 3 mask pixels of circumference: radius 10 at scale 1 and ss_ = 4
    // gives 251.3 / 3, so 84 segments.
    float r = radius * canvas_.transform_.scale() * float(canvas_.ss_);
    return std::clamp(int(std::ceil(2 * kPi * r / 3.0f)), 12, 1440);
}

void Shape::raster(const std::vector<Vec2>& points) {
    if (points.size() < 3 || !canvas_.renderer_) return;
    std::vector<Sint16> vx(points.size()), vy(points.size());
    const float ss = float(canvas_.ss_);
    for (size_t i = 0; i < points.size(); ++i) {
        Vec2 p = canvas_.transform_.apply(points[i]);
        // Keeps far-off points within the Sint16 range that SDL2_gfx takes; a wrapped value would
        // land on the wrong side of the canvas.
        float px = std::clamp(p.x * ss, -16000.0f, 16000.0f);
        float py = std::clamp(p.y * ss, -16000.0f, 16000.0f);
        vx[i] = Sint16(std::lround(px));
        vy[i] = Sint16(std::lround(py));
        x0_ = std::min(x0_, int(vx[i]));
        x1_ = std::max(x1_, int(vx[i]));
        y0_ = std::min(y0_, int(vy[i]));
        y1_ = std::max(y1_, int(vy[i]));
    }
    // Both values are drawn opaque, so they overwrite: overlapping primitives don't add up, and
    // cutting puts coverage back to zero.
    Uint8 v = cutting_ ? 0 : 255;
    filledPolygonRGBA(canvas_.renderer_, vx.data(), vy.data(), int(points.size()), v, v, v, 255);
}

Shape& Shape::circle(Vec2 c, float r) {
    return ellipse(c, r, r);
}

Shape& Shape::ellipse(Vec2 c, float rx, float ry) {
    int n = segmentsFor(std::max(rx, ry));
    std::vector<Vec2> pts(n);
    for (int i = 0; i < n; ++i) {
        float t = 2 * kPi * float(i) / float(n);
        pts[i] = {c.x + rx * std::cos(t), c.y + ry * std::sin(t)};
    }
    raster(pts);
    return *this;
}

Shape& Shape::rect(float x, float y, float w, float h) {
    raster({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    return *this;
}

Shape& Shape::roundRect(float x, float y, float w, float h, float r) {
    r = std::clamp(r, 0.0f, std::min(w, h) * 0.5f);
    if (r <= 0) return rect(x, y, w, h);
    int n = std::max(3, segmentsFor(r) / 4);
    std::vector<Vec2> pts;
    const Vec2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; ++k) {
        float start = -90.0f + 90.0f * float(k);
        for (int i = 0; i <= n; ++i) {
            Vec2 d = direction(start + 90.0f * float(i) / float(n));
            pts.push_back(centres[k] + d * r);
        }
    }
    raster(pts);
    return *this;
}

Shape& Shape::polygon(const std::vector<Vec2>& points) {
    raster(points);
    return *this;
}

Shape& Shape::line(Vec2 a, Vec2 b, float width) {
    float r = width * 0.5f;
    Vec2 d = b - a;
    float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
    int n = std::max(4, segmentsFor(r) / 2);
    std::vector<Vec2> pts;
    // Half a turn round b and then half a turn round a make a capsule in one polygon. When a
    // equals b, atan2 gives 0 and the result is a dot of the given width.
    for (int i = 0; i <= n; ++i) pts.push_back(b + direction(angle - 90 + 180.0f * float(i) / float(n)) * r);
    for (int i = 0; i <= n; ++i) pts.push_back(a + direction(angle + 90 + 180.0f * float(i) / float(n)) * r);
    raster(pts);
    return *this;
}

Shape& Shape::polyline(const std::vector<Vec2>& points, float width) {
    for (size_t i = 1; i < points.size(); ++i) line(points[i - 1], points[i], width);
    return *this;
}

Shape& Shape::arc(Vec2 c, float radius, float fromDeg, float toDeg, float width) {
    float ro = radius + width * 0.5f, ri = radius - width * 0.5f;
    int n = std::max(2, int(float(segmentsFor(ro)) * std::fabs(toDeg - fromDeg) / 360.0f));
    std::vector<Vec2> pts;
    for (int i = 0; i <= n; ++i)
        pts.push_back(c + direction(fromDeg + (toDeg - fromDeg) * float(i) / float(n)) * ro);
    // The inner edge is walked backwards so that the outline closes as a band instead of crossing
    // itself.
    for (int i = n; i >= 0; --i)
        pts.push_back(c + direction(fromDeg + (toDeg - fromDeg) * float(i) / float(n)) * ri);
    raster(pts);
    circle(c + direction(fromDeg) * radius, width * 0.5f);
    circle(c + direction(toDeg) * radius, width * 0.5f);
    return *this;
}

Shape& Shape::sector(Vec2 c, float radius, float fromDeg, float toDeg) {
    int n = std::max(2, int(float(segmentsFor(radius)) * std::fabs(toDeg - fromDeg) / 360.0f));
    std::vector<Vec2> pts{c};
    for (int i = 0; i <= n; ++i)
        pts.push_back(c + direction(fromDeg + (toDeg - fromDeg) * float(i) / float(n)) * radius);
    raster(pts);
    return *this;
}

Shape& Shape::star(Vec2 c, float outer, float inner, int points, float rotationDeg) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back(c + direction(rotationDeg - 90.0f + 180.0f * float(i) / float(points)) * r);
    }
    raster(pts);
    return *this;
}

Shape::~Shape() {
    // x1_ is back to -1 once composite() has finished, so this acts on shapes that were not
    // painted. Amount 0 leaves the paint alone and just wipes the mask.
    if (x1_ >= 0) erase(0);
}

void Shape::clip() {
    Canvas& cv = canvas_;
    std::vector<uint8_t> mask(size_t(cv.maskW_) * cv.maskH_, 0);
    std::vector<uint8_t> previous;
    // Emptying clip_ first matters because composite() would multiply the new coverage by it. A
    // shape without coverage leaves an all-zero clip, which hides all paint until clearClip().
    previous.swap(cv.clip_);  // a new clip replaces the old one rather than narrowing it
    composite([&](int x, int y, float coverage, float*) {
        mask[size_t(y) * cv.maskW_ + x] = uint8_t(coverage * 255.0f + 0.5f);
    });
    cv.clip_ = std::move(mask);
}

Shape& Shape::cut() {
    cutting_ = true;
    return *this;
}

Shape& Shape::add() {
    cutting_ = false;
    return *this;
}

template <typename PaintAt>
void Shape::composite(PaintAt paintAt) {
    Canvas& cv = canvas_;
    if (!cv.renderer_ || x1_ < 0) return;
    SDL_RenderFlush(cv.renderer_);  // the software renderer batches; the mask must be complete
    // Takes one pixel of margin around the recorded vertices, then limits the box to the mask so
    // that the row pointers stay inside the buffers.
    int xa = std::max(0, x0_ - 1), xb = std::min(cv.maskW_ - 1, x1_ + 1);
    int ya = std::max(0, y0_ - 1), yb = std::min(cv.maskH_ - 1, y1_ + 1);
    if (xa > xb || ya > yb) return;
    auto* base = static_cast<uint8_t*>(cv.mask_->pixels);
    for (int y = ya; y <= yb; ++y) {
        auto* row = reinterpret_cast<Uint32*>(base + size_t(y) * cv.mask_->pitch);
        float* dst = &cv.premultiplied_[(size_t(y) * cv.maskW_ + xa) * 4];
        const uint8_t* clip = cv.clip_.empty() ? nullptr : &cv.clip_[size_t(y) * cv.maskW_];
        for (int x = xa; x <= xb; ++x, dst += 4) {
            float coverage = float(row[x] & 0xFF) / 255.0f;
            if (clip) coverage *= float(clip[x]) / 255.0f;
            if (coverage > 0) paintAt(x, y, coverage, dst);
        }
        std::memset(row + xa, 0, size_t(xb - xa + 1) * 4);
    }
    x0_ = y0_ = 1 << 30;
    x1_ = y1_ = -1;
}

void Shape::fill(Rgba c) {
    composite([&](int, int, float coverage, float* dst) {
        float a = c.a * coverage;
        // dst is premultiplied: white at alpha 0.5 on an empty pixel stores 0.5 in all four
        // channels.
        dst[0] = c.r * a + dst[0] * (1 - a);
        dst[1] = c.g * a + dst[1] * (1 - a);
        dst[2] = c.b * a + dst[2] * (1 - a);
        dst[3] = a + dst[3] * (1 - a);
    });
}

void Shape::fill(const Gradient& g) {
    const float ss = float(canvas_.ss_);
    // Uses the transform in force now, not the one the primitives were added under, so call fill()
    // before restore().
    Vec2 f = canvas_.transform_.apply(g.from) * ss, t = canvas_.transform_.apply(g.to) * ss;
    Vec2 d = t - f;
    // The lower limit avoids dividing by zero when both ends coincide.
    float len2 = std::max(1e-6f, d.x * d.x + d.y * d.y);
    composite([&](int x, int y, float coverage, float* dst) {
        // Projects the pixel centre onto the gradient's axis: for a horizontal run from 0 to 100,
        // x = 24 gives 24.5 * 100 / 10000 = 0.245. Pixels beyond either end take that end's
        // colour.
        float u =
            std::clamp(((float(x) + 0.5f - f.x) * d.x + (float(y) + 0.5f - f.y) * d.y) / len2, 0.0f, 1.0f);
        Rgba c = mix(g.a, g.b, u);
        float a = c.a * coverage;
        dst[0] = c.r * a + dst[0] * (1 - a);
        dst[1] = c.g * a + dst[1] * (1 - a);
        dst[2] = c.b * a + dst[2] * (1 - a);
        dst[3] = a + dst[3] * (1 - a);
    });
}

void Shape::erase(float amount) {
    composite([&](int, int, float coverage, float* dst) {
        // Scaling all four premultiplied channels alike fades the paint without changing its
        // colour.
        float keep = 1 - coverage * amount;
        for (int k = 0; k < 4; ++k) dst[k] *= keep;
    });
}

}  // namespace artgen
