#pragma once
// The magnet's area: while the ball flies, balloons inside it are pulled towards it.
#include "engine/scene/Component.h"

namespace vorbel {

class MagnetTrigger : public engine::Component {
public:
    // Speed of the pull, in physics units per second.
    static constexpr float kPullSpeed = 10;

    void OnTriggerEnter2D(engine::Collider2D& other) override { Pull(other); }
    void OnTriggerStay2D(engine::Collider2D& other) override { Pull(other); }
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void Pull(engine::Collider2D& other);
};

}  // namespace vorbel
