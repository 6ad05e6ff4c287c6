#pragma once
// The rate prompt: five stars lead to the store page and remember that the player rated;
// close just closes.
#include "game/shell/Dialog.h"

namespace vorbel {

class VorbelRateComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/RateView";

    static VorbelRateComponent* CreateAndPop();

    void OnRateClicked();
    void OnCloseClicked();
};

}  // namespace vorbel
