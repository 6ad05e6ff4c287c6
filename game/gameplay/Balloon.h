#pragma once
// A balloon: its random look from the current balloon skin, the magnet's pull and the
// pop effects.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody2D;
}

namespace vorbel {

struct TTEvent;

class Balloon : public engine::Component {
public:
    engine::Node* balloon = nullptr;  // the picture
    int id = 1;
    bool hasExtraForce = false;
    engine::Rigidbody2D* rb = nullptr;

    void SetExtraForce(engine::Vec3 force);
    void DisableExtraForce() { hasExtraForce = false; }
    void ShowBalloonAnim();

    void Start() override;
    void OnDestroy() override;

private:
    void OnUpdateSkin(TTEvent& e);
    void ApplySkin();
    bool listening_ = false;
};

}  // namespace vorbel
