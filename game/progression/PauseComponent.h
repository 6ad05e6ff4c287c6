#pragma once
// The pause dialog over a paused level: resume or restart (the play scene's actions).
// Home leaves for the title's select scene with the time running again.
#include <functional>

#include "game/shell/Dialog.h"

namespace engine {
class Button;
}

namespace vorbel {

class PauseComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/PauseView";

    static PauseComponent* CreateAndPop(std::function<void()> resume, std::function<void()> restart);
    void InitWith(std::function<void()> resume, std::function<void()> restart);

    // Each runs its action first, then closes.
    void ResumeClicked();
    void RestartClicked();
    void HomeClicked();

    // Template fields, in order.
    engine::Button* btnResume = nullptr;
    engine::Button* btnRestart = nullptr;
    std::function<void()> resumeAction;
    std::function<void()> restartAction;

private:
    void RunThenClose(const std::function<void()>& action);
};

}  // namespace vorbel
