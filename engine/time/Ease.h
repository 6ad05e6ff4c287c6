#pragma once
// Easing curves: f(0) = 0 and f(1) = 1.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default ease of tweens
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
};

float Evaluate(Ease ease, float t);

}  // namespace engine
