// The program's icon: the ball, its aim dots and a balloon on a rounded violet tile,
// drawn on a 128-unit design grid and scaled to each size.
#include "AppIcon.h"

#include "Art.h"

namespace artgen {

const std::vector<int>& appIconSizes() {
    static const std::vector<int> sizes = {16, 32, 48, 64, 128, 192, 256, 512};
    return sizes;
}

Image buildAppIcon(int size) {
    return render(size, size, [size](Canvas& cv) {
        cv.scale(float(size) / 128.0f);
        cv.shape()
            .roundRect(-62, -62, 124, 124, 28)
            .fill(Gradient{{0, -62}, {0, 62}, rgb(120, 142, 255), rgb(104, 70, 206)});
        cv.shape().circle({-34, -30}, 34).fill(withAlpha(palette::kWhite, 0.08f));
        cv.shape().circle({40, 44}, 44).fill(withAlpha(palette::kWhite, 0.06f));
        // Aim dots from the ball up to the balloon.
        const Vec2 dots[] = {{-16, 12}, {-4, -2}, {8, -14}};
        for (size_t i = 0; i < 3; ++i)
            cv.shape().circle(dots[i], 4.5f - float(i) * 0.6f).fill(withAlpha(palette::kWhite, 0.9f));
        cv.save();
        cv.translate(26, -18);
        cv.scale(0.78f);
        cv.rotate(12);
        art::balloon(cv, 0, palette::kRed, palette::kWhite, withAlpha(palette::kWhite, 0.9f));
        cv.restore();
        cv.save();
        cv.translate(-30, 30);
        art::ball(cv, 0, palette::kYellow, palette::kOrange, 20);
        cv.restore();
    });
}

}  // namespace artgen
