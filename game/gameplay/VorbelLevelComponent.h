#pragma once
// The behaviour on a level's root: finds the ball, balloons, thorns and moving
// obstacles, advances the obstacles and reports the win when the last balloon pops.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody2D;
}

namespace vorbel {

class Enemy;

class VorbelLevelComponent : public engine::Component {
public:
    engine::Rigidbody2D* startBallRigidBody = nullptr;
    // Held by reference tokens: a piece destroyed by other means drops out safely.
    std::vector<engine::Ref<Enemy>> enemys;
    std::vector<engine::Ref<engine::Node>> balloons;
    bool hasThorn = false;

    void Init();
    void OnUpdate(float dt);
    void DestroyBalloon(engine::Node* node);
    void InitLevelList();

    bool HasThorn() const { return hasThorn; }
    engine::Rigidbody2D* GetStartRigidBody() const { return startBallRigidBody; }
    const std::vector<engine::Ref<engine::Node>>& GetBalloons() const { return balloons; }

private:
    void Walk(engine::Node* parent);
};

}  // namespace vorbel
