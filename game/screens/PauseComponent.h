#pragma once
// The pause dialog over a paused level: resume or restart (the play scene's actions).
// Home leaves for level select with the time running again. The bottom banner shows
// while it is open.
#include <functional>

#include "game/shell/Dialog.h"

namespace engine {
class Button;
}

namespace vorbel {

class PauseComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/PauseView";
    // This build has no title menu: home is level select.
    static constexpr const char* kHomeScene = "Vorbel_LevelScene";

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
    bool bannerShown_ = false;
    void RunThenClose(const std::function<void()>& action);
};

}  // namespace vorbel
