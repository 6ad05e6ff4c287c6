#pragma once
// The pieces the physics benchmarks build their levels from: bouncy boxes (walls, blocks,
// trigger zones) and a component that spins its node as a level's spinner does.
#include "engine/physics/Physics2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine::bench {

class Spinner : public Component {
public:
    float degreesPerSecond = 90;
    void FixedUpdate(float dt) override { node()->SetRotation(node()->rotation() + degreesPerSecond * dt); }
};

inline Node* Box(Vec2 pos, Vec2 size, float rotation = 0, bool trigger = false) {
    Node* n = Node::Create("Box");
    n->SetPosition({pos.x, pos.y, 0});
    n->SetRotation(rotation);
    auto* box = n->AddComponent<BoxCollider2D>();
    box->isTrigger = trigger;
    box->bounciness = 1;
    box->SetSize(size);
    return n;
}

}  // namespace engine::bench
