#pragma once
// A plain fail dialog: restart (the caller's revive action) or go home. The bottom
// banner shows while it is open.
#include <functional>

#include "game/shell/Dialog.h"

namespace vorbel {

class FailComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/PlainFailView";
    // Home leads to level select: this build has no title menu.
    static constexpr const char* kHomeScene = "Vorbel_LevelScene";

    static FailComponent* CreateAndPop(std::function<void()> reviveCallback);
    void InitWith(std::function<void()> reviveCallback);

    void RestartClicked();
    // The back key restarts: the player is never left in an ended attempt.
    void OnBack() override { RestartClicked(); }
    void HomeClicked();
    void OnDestroy() override;

    // Template field.
    std::function<void()> reviveCallback;

private:
    bool bannerShown_ = false;
};

}  // namespace vorbel
