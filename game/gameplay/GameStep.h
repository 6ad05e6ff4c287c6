#pragma once
// State of a play scene, shared by the play scene and the try-play component.
#include <cstdint>

namespace vorbel {

enum class GameStep : int32_t {
    None = 0,
    TapToStart = 1,
    PreStart = 2,
    Start = 3,
    Aim = 4,
    Invincible = 5,
    Revive = 6,
    AimGuide = 7,
    Success = 8,
    Refresh = 9,
    End = 10,
    Win = 11,
    Pause = 12,
};

const char* GameStepName(GameStep step);

}  // namespace vorbel
