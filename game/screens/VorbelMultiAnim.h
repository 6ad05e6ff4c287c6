#pragma once
// The moving indicator over the win dialog's multiplier bar: it runs from one end of the
// bar to the other, reflecting at the ends, until the video claim stops it. The bar has
// five zones; the zone under the indicator picks the claim's multiplier.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vorbel {

class VorbelMultiAnim : public engine::Component {
public:
    float moveSpeed = 308;  // layout units per second; the sign is the direction
    engine::Node* indicator = nullptr;
    engine::Vec3 moveDir{1, 0, 0};
    float rightHintPosX = 150;
    float leftHintPosX = -150;
    bool stopped = false;
    float cell = 60;  // width of one zone

    void Start() override;
    void Update(float dt) override;
    void Stop() { stopped = true; }
    // 0 in the centre zone, 1 in the two middle zones, 2 at the ends.
    int GetPercentIndex() const;
    // Moves the indicator frame by frame; dt in seconds. Public for the dialog's tests.
    void Step(float dt);
};

}  // namespace vorbel
