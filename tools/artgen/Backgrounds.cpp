// The play backgrounds: a calm lavender-white for the normal look and a deep violet for dark
// mode, each a soft vertical gradient with a few large, faint circles.
#include <iterator>

#include "Art.h"
#include "Atlases.h"

namespace artgen {

Image buildBackground(bool dark) {
    constexpr int kW = 720, kH = 1280;
    Canvas cv(kW, kH, 2);
    cv.translate(kW / 2.0f, kH / 2.0f);
    Rgba top = dark ? rgb(44, 34, 82) : rgb(247, 244, 255);
    Rgba bottom = dark ? rgb(24, 20, 48) : rgb(230, 235, 255);
    cv.shape()
        .rect(-kW / 2.0f, -kH / 2.0f, kW, kH)
        .fill(Gradient{{0, -kH / 2.0f}, {0, kH / 2.0f}, top, bottom});
    const struct {
        Vec2 at;
        float r;
    } blobs[] = {{{-300, -520}, 230}, {{320, -230}, 160}, {{-260, 180}, 120},
                 {{300, 470}, 260},   {{-60, 640}, 150},  {{140, -600}, 70}};
    Rgba soft = dark ? withAlpha(rgb(140, 110, 230), 0.07f) : withAlpha(rgb(255, 255, 255), 0.55f);
    Rgba tint = dark ? withAlpha(rgb(90, 70, 170), 0.12f) : withAlpha(rgb(200, 190, 255), 0.18f);
    for (size_t i = 0; i < std::size(blobs); ++i)
        cv.shape().circle(blobs[i].at, blobs[i].r).fill(i % 2 ? tint : soft);
    return cv.resolve(true);  // dithered: the gradient is gentle enough to band in 8 bits
}

}  // namespace artgen
