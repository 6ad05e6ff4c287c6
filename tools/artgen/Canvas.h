// A supersampled drawing surface. Shapes are rasterised as coverage masks by SDL2_gfx on a
// software renderer at `supersample` times the final size, painted over the canvas with proper
// alpha compositing, and the result is box-filtered down: every edge comes out anti-aliased and
// overlapping translucent paint blends correctly, with no display needed.
#pragma once

#include <vector>

#include "Color.h"
#include "Geometry.h"
#include "Image.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace artgen {

struct Gradient {  // linear, from `from` (colour a) to `to` (colour b), in drawing coordinates
    Vec2 from, to;
    Rgba a, b;
};

class Canvas;

// One compound shape: primitives are unioned (or cut away after cut()) into a mask, then the
// mask is painted once with fill() or used to remove paint with erase().
class Shape {
public:
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;
    ~Shape();  // a shape dropped without fill() or erase() leaves no trace in the mask

    Shape& circle(Vec2 centre, float radius);
    Shape& ellipse(Vec2 centre, float rx, float ry);
    Shape& rect(float x, float y, float w, float h);
    Shape& roundRect(float x, float y, float w, float h, float radius);
    Shape& polygon(const std::vector<Vec2>& points);
    // Stroke with round caps (and round joints for polylines).
    Shape& line(Vec2 a, Vec2 b, float width);
    Shape& polyline(const std::vector<Vec2>& points, float width);
    // Arc stroke from..to degrees (0 = right, clockwise on screen), round caps.
    Shape& arc(Vec2 centre, float radius, float fromDeg, float toDeg, float width);
    // Filled sector (pie slice).
    Shape& sector(Vec2 centre, float radius, float fromDeg, float toDeg);
    Shape& star(Vec2 centre, float outer, float inner, int points, float rotationDeg);

    Shape& cut();  // later primitives subtract from the shape
    Shape& add();  // later primitives add to it again

    void fill(Rgba colour);
    void fill(const Gradient& gradient);
    void erase(float amount = 1);  // takes existing paint away under the shape
    // Makes this shape the canvas's clip: later paint lands only inside it (until clearClip).
    void clip();

private:
    friend class Canvas;
    explicit Shape(Canvas& canvas) : canvas_(canvas) {}
    void raster(const std::vector<Vec2>& points);  // points in drawing coordinates
    int segmentsFor(float radius) const;
    template <typename PaintAt>
    void composite(PaintAt paintAt);

    Canvas& canvas_;
    bool cutting_ = false;
    int x0_ = 1 << 30, y0_ = 1 << 30, x1_ = -1, y1_ = -1;  // touched mask area, inclusive
};

class Canvas {
public:
    Canvas(int width, int height, int supersample = 4);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool ok() const { return renderer_ != nullptr; }

    // Transform stack for drawing coordinates (final pixels by default).
    void save() { stack_.push_back(transform_); }
    void restore();
    void translate(float x, float y) { transform_ = Affine::translation(x, y).then(transform_); }
    void scale(float s) { scale(s, s); }
    void scale(float sx, float sy) { transform_ = Affine::scaling(sx, sy).then(transform_); }
    void rotate(float degrees) { transform_ = Affine::rotation(degrees).then(transform_); }
    const Affine& transform() const { return transform_; }

    Shape shape() { return Shape(*this); }
    void clearClip() { clip_.clear(); }
    // Box-filters down to the final size; `dither` adds a fixed ordered dither before rounding.
    Image resolve(bool dither = false) const;

private:
    friend class Shape;
    int width_, height_, ss_;
    int maskW_, maskH_;
    std::vector<float> premultiplied_;  // mask-resolution RGBA
    std::vector<uint8_t> clip_;         // mask-resolution coverage; empty means no clip
    SDL_Surface* mask_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Affine transform_;
    std::vector<Affine> stack_;
};

}  // namespace artgen
