#pragma once
// The developer's level jump (debug builds only): pick a level with plus and minus and
// start it as the player's level.
#include <cstdint>

#include "game/shell/Dialog.h"

namespace engine {
class Text;
}

namespace vorbel {

class VorbelDebugComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/DebugView";

    static VorbelDebugComponent* CreateAndPop();
    void Start() override;

    void OnAddClicked();
    void OnDecreaseClicked();  // never below 1
    // Makes the chosen level the player's and the current one, and plays it.
    void OnConfirmClicked();
    void OnCloseClicked();

    // Template fields.
    engine::Text* lblLevel = nullptr;
    int32_t level = 1;

private:
    void ShowLevel();
};

}  // namespace vorbel
