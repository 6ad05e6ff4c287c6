/*
 * Turns a play-scene step into fixed text, which headless play reports as the step an attempt
 * ended on.
 */
#include "game/gameplay/GameStep.h"

namespace vorbel {

const char* GameStepName(GameStep step) {
    switch (step) {
        case GameStep::None:
            return "None";
        case GameStep::TapToStart:
            return "TapToStart";
        case GameStep::PreStart:
            return "PreStart";
        case GameStep::Start:
            return "Start";
        case GameStep::Aim:
            return "Aim";
        case GameStep::Invincible:
            return "Invincible";
        case GameStep::Revive:
            return "Revive";
        case GameStep::AimGuide:
            return "AimGuide";
        case GameStep::Success:
            return "Success";
        case GameStep::Refresh:
            return "Refresh";
        case GameStep::End:
            return "End";
        case GameStep::Win:
            return "Win";
        case GameStep::Pause:
            return "Pause";
    }
    // The switch has no default, so a value outside the enum, such as 13, ends up here. A new step
    // without its own case would also read "Unknown".
    return "Unknown";
}

}  // namespace vorbel
