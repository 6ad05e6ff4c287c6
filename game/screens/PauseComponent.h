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

    // Closed without a button (the back key closes the top dialog): the level must not
    // stay frozen, so that counts as resume.
    void OnDestroy() override;

    // Template fields, in order.
    engine::Button* btnResume = nullptr;
    engine::Button* btnRestart = nullptr;
    std::function<void()> resumeAction;
    std::function<void()> restartAction;

private:
    bool answered_ = false;
    void RunThenClose(const std::function<void()>& action);
};

}  // namespace vorbel
