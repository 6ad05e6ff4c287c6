#pragma once
// 2D rigid bodies and colliders on Box2D.
//
// Units: physics units are world units. The play canvas is scaled by 0.01, so 100 layout
// units make one physics unit, and velocities, forces and gravity (9.81 down) are in
// physics units. Collider sizes are given in the node's own units and scaled by the
// node's world scale.
//
// Bodies follow their nodes: static and kinematic bodies are moved to their node's
// world pose every step (kinematic ones with the velocity that gets them there, so they
// push what they meet); dynamic bodies move their nodes, and a dynamic body whose node
// was moved by code is put where the node now is. A collider without a rigid body of
// its own (on its node or an ancestor) gets an implicit static body.
//
// Messages (OnCollisionEnter2D/Exit2D, OnTriggerEnter2D/Stay2D/Exit2D) are delivered
// after each step to the components of both nodes, never from inside the solver.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
public:
    // Template fields: "bodyType" ("Dynamic"/"Kinematic"/"Static"), "gravityScale", "mass",
    // "linearDrag", "angularDrag", "freezeRotation", "continuous", "simulated".
    BodyType bodyType() const { return bodyType_; }
    void SetBodyType(BodyType type);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // A force for the coming step (acceleration = force / mass).
    void AddForce(Vec2 force);
    float mass() const;
    void SetMass(float mass);
    bool continuous() const { return continuous_; }
    void SetContinuous(bool on);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    float linearDrag = 0;
    float angularDrag = 0.05f;

    b2Body* body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    BodyType bodyType_ = BodyType::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool continuous_ = false;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    b2Body* body_ = nullptr;
    Vec2 pendingVelocity_{};
    bool hasPendingVelocity_ = false;
    Vec2 lastWrittenPos_{};
    float lastWrittenRot_ = 0;
};

struct ContactPoint2D {
    Vec2 point;   // world
    Vec2 normal;  // from the other collider towards this one
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    Rigidbody2D* rigidbody = nullptr;     // the other body, if it has one
    Vec2 relativeVelocity;
    int contactCount = 0;
    ContactPoint2D contacts[2];
    const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
    Node* node() const;  // the other collider's node
};

class Collider2D : public Component {
public:
    // Template fields: "isTrigger", "offset", "friction", "bounciness", "density".
    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;

    Rigidbody2D* attachedRigidbody() const { return body_; }
    // Rebuilds the shape after its size, offset or the node's scale changed.
    void Refresh();
    // Whether a world point lies inside the shape.
    bool OverlapPoint(Vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class PhysicsWorld;
    // Appends the shape in the body's local frame (world units) to the fixture list.
    virtual void CreateFixtures(b2Body* body, const Affine& toBody) = 0;
    void DestroyFixtures();
    std::vector<b2Fixture*> fixtures_;
    Rigidbody2D* body_ = nullptr;     // explicit body (own node or an ancestor)
    b2Body* implicitBody_ = nullptr;  // static body for colliders without a rigid body
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    // When true the box takes its node's layout size ("autoSize" in templates).
    bool autoSize = false;
    void SetSize(Vec2 s) {
        size = s;
        Refresh();
    }

protected:
    void CreateFixtures(b2Body* body, const Affine& toBody) override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    void CreateFixtures(b2Body* body, const Affine& toBody) override;
};

// Points in the node's units; a concave outline is split into convex pieces.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;

protected:
    void CreateFixtures(b2Body* body, const Affine& toBody) override;
};

class PhysicsWorld : public FixedStepSystem {
public:
    static PhysicsWorld& Get();
    Vec2 gravity() const { return gravity_; }
    void SetGravity(Vec2 g);
    void FixedStep(float dt) override;
    b2World& world() { return *world_; }
    int velocityIterations = 8;
    int positionIterations = 3;

private:
    PhysicsWorld();
    b2World* world_ = nullptr;
    Vec2 gravity_{0, -9.81f};
};

// Registers the physics component types for templates.
void RegisterPhysicsComponents();

}  // namespace engine
