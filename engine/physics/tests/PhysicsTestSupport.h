#pragma once
// Shared scene pieces for the physics tests: balls, walls, a mover that drives a node
// every physics step, and a probe that records the messages it receives.
#include <functional>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/tests/TestSupport.h"

namespace physics_test {

using namespace engine;

constexpr float kDt = 1.0f / 60.0f;

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().SetGravity({0, -9.81f});
    }
};

inline Rigidbody2D* AddBody(Node* n, BodyType type, float gravityScale = 1) {
    auto* rb = n->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    rb->SetGravityScale(gravityScale);
    return rb;
}

inline Node* MakeBall(Vec2 pos, float radius, BodyType type = BodyType::Dynamic, Node* parent = nullptr) {
    Node* n = Node::Create("Ball", parent);
    n->SetPosition({pos.x, pos.y, 0});
    auto* c = n->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->Refresh();
    AddBody(n, type);
    return n;
}

// A box without a rigid body: it gets an implicit static body.
inline Node* MakeWall(Vec2 pos, Vec2 size, float rotation = 0) {
    Node* n = Node::Create("Wall");
    n->SetPosition({pos.x, pos.y, 0});
    n->SetRotation(rotation);
    n->AddComponent<BoxCollider2D>()->SetSize(size);
    return n;
}

// Moves and turns its node at a constant rate from FixedUpdate, as level obstacles do.
class Mover : public Component {
public:
    Vec2 velocity{};
    float degreesPerSecond = 0;
    void FixedUpdate(float dt) override {
        Vec3 p = node()->position();
        node()->SetPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
        node()->SetRotation(node()->rotation() + degreesPerSecond * dt);
    }
};

class Probe : public Component {
public:
    int collisionEnters = 0, collisionExits = 0;
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    Collision2D lastEnter;
    long long enterFrame = -1, exitFrame = -1;
    std::function<void(Probe&)> onEnter;  // runs after counting, for collisions and triggers

    void OnCollisionEnter2D(const Collision2D& c) override {
        ++collisionEnters;
        lastEnter = c;
        enterFrame = Engine::Get().time().frameCount;
        if (onEnter) onEnter(*this);
    }
    void OnCollisionExit2D(const Collision2D&) override {
        ++collisionExits;
        exitFrame = Engine::Get().time().frameCount;
    }
    void OnTriggerEnter2D(Collider2D&) override {
        ++triggerEnters;
        enterFrame = Engine::Get().time().frameCount;
        if (onEnter) onEnter(*this);
    }
    void OnTriggerStay2D(Collider2D&) override { ++triggerStays; }
    void OnTriggerExit2D(Collider2D&) override {
        ++triggerExits;
        exitFrame = Engine::Get().time().frameCount;
    }
};

}  // namespace physics_test
