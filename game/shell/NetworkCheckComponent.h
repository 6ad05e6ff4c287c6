#pragma once
// The notice that there is no connection. It closes itself on the first frame the
// device reports a network; its button closes it too, so the game stays playable
// offline.
#include "game/shell/Dialog.h"

namespace vorbel {

class NetworkCheckComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/NetworkView";
    static NetworkCheckComponent* CreateAndPop();

    void Update(float dt) override;
    void OkClicked() { CloseThen(nullptr); }
};

}  // namespace vorbel
