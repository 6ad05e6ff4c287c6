/*
 * Sets up a canvas with its origin at the picture's centre, runs the caller's drawing on it and
 * resolves the result into an Image.
 */
#include "Art.h"

namespace artgen {

Image render(int w, int h, const std::function<void(Canvas&)>& draw, int supersample) {
    Canvas cv(w, h, supersample);
    cv.translate(float(w) * 0.5f, float(h) * 0.5f);
    draw(cv);
    return cv.resolve();
}

}  // namespace artgen
