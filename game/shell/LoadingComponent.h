#pragma once
// The full-screen waiting indicator: opened still, its spinner turns in real time.
#include "game/shell/Dialog.h"

namespace vorbel {

class LoadingComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/Loading";
    static LoadingComponent* CreateAndPop();

    void Update(float dt) override;

    engine::Node* ndSpinner = nullptr;
    float spinSpeed = -360;  // degrees per second, clockwise

protected:
    bool OpensStill() const override { return true; }
};

}  // namespace vorbel
