#pragma once
// The reset tool: erases every stored value (the player profile, the switches, the
// device id) when its scene starts. Reached only on purpose, through `vorbel reset`.
#include "engine/scene/Component.h"

namespace vorbel {

class ClearPlayerPreb : public engine::Component {
public:
    static constexpr const char* kSceneName = "ClearPlayerPreb";

    void Start() override;

    // Whether the store was erased when the scene started.
    bool cleared = false;

    // Erases the store; false when it could not be erased.
    static bool ClearAll();
};

}  // namespace vorbel
