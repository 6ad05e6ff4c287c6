/*
 * Turns linear progress into eased progress, one formula per curve. Input outside 0 to 1 is
 * clamped, but the back and elastic curves leave that range on the way, so callers must accept
 * results below 0 or above 1.
 */
#include "engine/time/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    // Makes the end exact. The elastic formula alone would give about 1.0005 at t = 1.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            // The halves meet at t = 0.5, where both give 0.5.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InBack: {
            const float s = 1.70158f;
            // Dips below zero before rising: at t = 0.5 the result is about -0.088.
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            const float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::OutElastic: {
            // Period 0.3 of the duration, amplitude 1: overshoots and settles on 1.
            const float p = 0.3f;
            return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
        }
        case Ease::OutBounce: {
            // Four parabolas of equal steepness, joined where they reach 1. Subtracting from t
            // centres each later one on its lowest point: 0.75, 0.9375, then 0.984375.
            if (t < 1 / 2.75f) return 7.5625f * t * t;
            if (t < 2 / 2.75f) {
                t -= 1.5f / 2.75f;
                return 7.5625f * t * t + 0.75f;
            }
            if (t < 2.5f / 2.75f) {
                t -= 2.25f / 2.75f;
                return 7.5625f * t * t + 0.9375f;
            }
            t -= 2.625f / 2.75f;
            return 7.5625f * t * t + 0.984375f;
        }
    }
    // Reached only by a value with no case above, which is then treated as linear.
    return t;
}

}  // namespace engine
