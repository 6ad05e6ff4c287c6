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
// was moved by code is put where the node now is. A kinematic body whose node stays put
// moves by its own velocity and moves its node, as a dynamic one does. A collider
// without a rigid body of its own (on its node or an ancestor) gets an implicit static
// body.
//
// Messages (OnCollisionEnter2D/Exit2D, OnTriggerEnter2D/Stay2D/Exit2D) are delivered
// after each step to the live components of the collider's node and of its rigid body's
// node, never from inside the solver. They are per pair of colliders (a polygon made of
// several convex pieces is one collider); Stay comes every step after the Enter step
// while the pair overlaps. A collider that is disabled while touching gets its Exit
// after the next step; a destroyed collider's pairs end without messages. Triggers
// between two bodies that are not dynamic (a kinematic body and a static or kinematic
// one) are found by an overlap test after each step.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Collider2D;
class PhysicsWorld;
class ContactTracker;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

// A node's world matrix as last seen, so what is derived from it (pose, scale) is worked
// out again only after it changes: first by the node's world version, then by value.
// Exact: signed zeros differ and NaN never matches.
class SeenMatrix {
public:
    // Inline for the common case of a node that did not move: it runs for every collider
    // and body at every step.
    bool Unchanged(const Node& n) {
        if (valid_ && n.worldVersion() == version_) return true;
        return valid_ && SameValues(n);
    }
    // The version alone, for a caller that compares what it derives from the matrix anyway.
    bool SameVersion(const Node& n) const { return valid_ && n.worldVersion() == version_; }
    void Remember(const Node& n) {
        m_ = n.LocalToWorld();
        version_ = n.worldVersion();
        valid_ = true;
    }
    void Forget() { valid_ = false; }
    const Affine& matrix() const { return m_; }  // the one last remembered

private:
    // Compares the matrix itself, and takes on the node's version when it matches.
    bool SameValues(const Node& n);
    Affine m_;
    std::uint32_t version_ = 0;
    bool valid_ = false;
};

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    // Template fields: "bodyType" ("Dynamic"/"Kinematic"/"Static"), "gravityScale", "mass",
    // "linearDrag", "angularDrag", "freezeRotation", "continuous", "simulated".
    BodyType bodyType() const { return bodyType_; }
    void SetBodyType(BodyType type);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    Vec2 velocity() const;
    // Non-finite values are ignored.
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // A force for the coming step (acceleration = force / mass); call it every step for
    // a continuous force. Ignored while the body is not in the world.
    void AddForce(Vec2 force);
    float mass() const;
    // Total mass; the colliders' densities only shape its distribution (inertia).
    void SetMass(float mass);
    bool continuous() const { return continuous_; }
    // Continuous collision against dynamic bodies too (every dynamic body already has it
    // against static and kinematic ones).
    void SetContinuous(bool on);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    float linearDrag = 0;  // applied every step
    float angularDrag = 0.05f;

    b2Body* body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void UpdateMass();
    void ReleaseBody();
    BodyType bodyType_ = BodyType::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool continuous_ = false;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;  // colliders whose fixtures are on body_
    // Velocity kept while the body is out of the world.
    Vec2 pendingVelocity_{};
    float pendingAngularVelocity_ = 0;
    // The node's world pose as read back after the last write (or sync), to tell code moves.
    Vec2 lastWrittenPos_{};
    float lastWrittenRot_ = 0;
    SeenMatrix lastWrittenMatrix_;  // the node's matrix that lastWrittenPos_/Rot_ were read from
    void SetLastWrittenPose(Vec2 pos, float rot) {
        lastWrittenPos_ = pos;
        lastWrittenRot_ = rot;
    }
    // Gives the body the drags when they changed (Box2D wakes nothing on a damping change,
    // but writing it is not free).
    void ApplyDamping() {
        const float linear = std::max(0.0f, linearDrag), angular = std::max(0.0f, angularDrag);
        if (linear != appliedLinearDamping_) SetDamping(appliedLinearDamping_ = linear, true);
        if (angular != appliedAngularDamping_) SetDamping(appliedAngularDamping_ = angular, false);
    }
    void SetDamping(float damping, bool linear);
    float appliedLinearDamping_ = -1;  // as last given to the body
    float appliedAngularDamping_ = -1;
    // Kinematic body driven to its node during the current step; its own velocity is restored after.
    bool following_ = false;
    Vec2 ownVelocity_{};
    float ownAngularVelocity_ = 0;
};

struct ContactPoint2D {
    Vec2 point;   // world
    Vec2 normal;  // from the other collider towards this one
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    Rigidbody2D* rigidbody = nullptr;     // the other body, if it has one
    // This side's velocity minus the other side's, at the first contact point.
    Vec2 relativeVelocity;
    int contactCount = 0;  // 0 in Exit messages
    ContactPoint2D contacts[2];
    const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
    Node* node() const;  // the other collider's node
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // Template fields: "isTrigger", "offset", "friction", "bounciness", "density".
    // Changes take effect at the next Refresh.
    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;

    Rigidbody2D* attachedRigidbody() const { return body_; }
    // Rebuilds the shape after its size, offset or the node's scale changed (a change of
    // the node's world scale, or of its layout size for an auto-sized box, is also
    // picked up at the next step).
    void Refresh();
    // Whether a world point lies inside the shape.
    bool OverlapPoint(Vec2 world) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class ContactTracker;
    // Appends the shape in the body's local frame (world units) to the fixture list.
    virtual void CreateFixtures(b2Body* body, const Affine& toBody) = 0;
    // Whether the shape no longer matches the node: looked at only once the node's shape
    // version moved on, since a move or a turn alone never outdates a shape.
    bool ShapeOutdated() const {
        const std::uint32_t version = node()->shapeVersion();
        if (version == builtShapeVersion_) return false;
        if (ShapeChanged()) return true;
        builtShapeVersion_ = version;
        return false;
    }
    // Whether what the shape was built from differs from the node now.
    virtual bool ShapeChanged() const { return ScaleOutdated(); }
    // Whether the node's world scale is no longer the one the shape was built for.
    bool ScaleOutdated() const;
    // Adds one fixture with this collider's material; the shape must be valid.
    void AddFixture(b2Body* body, const b2Shape& shape);
    void DestroyFixtures();
    void ReportShapeError(const char* what, const std::string& why);
    // Puts the fixtures on the nearest live rigid body, or on an implicit static body.
    void Attach();
    void Detach();
    Rigidbody2D* FindBody() const;
    std::vector<b2Fixture*> fixtures_;
    Rigidbody2D* body_ = nullptr;     // explicit body (own node or an ancestor)
    b2Body* implicitBody_ = nullptr;  // static body for colliders without a rigid body
    std::uint32_t serial_ = 0;        // creation order: orders contact pairs deterministically
    Vec2 builtScale_{};
    Vec2 lastPos_{};  // implicit body: node pose at the last sync
    float lastRot_ = 0;
    SeenMatrix lastMatrix_;                        // the node's matrix that lastPos_/lastRot_ were read from
    mutable std::uint32_t builtShapeVersion_ = 0;  // a shape version found to match the shape
    bool listedAsSensor_ = false;                  // in PhysicsWorld::sensors_
    NodeWatch watch_;                              // on the node while enabled: tells the world of its moves
    bool shapeErrorReported_ = false;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    // When true the box takes its node's layout size ("autoSize" in templates) and is
    // centred on the node's rectangle (plus offset).
    bool autoSize = false;
    void SetSize(Vec2 s) {
        size = s;
        Refresh();
    }

protected:
    void CreateFixtures(b2Body* body, const Affine& toBody) override;
    bool ShapeChanged() const override;

private:
    Vec2 builtSize_{};
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;  // scaled by the larger of the node's world scales

protected:
    void CreateFixtures(b2Body* body, const Affine& toBody) override;
};

// Points in the node's units; a concave outline (either winding, not self-crossing) is
// split into convex pieces.
class PolygonCollider2D : public Collider2D {
public:
    static constexpr size_t kMaxPoints = 256;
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
    // The Box2D world; it is replaced whenever its last body goes, so do not keep it.
    b2World& world() { return *world_; }
    int velocityIterations = 8;
    int positionIterations = 3;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    PhysicsWorld();
    ~PhysicsWorld() override;
    void CreateWorld();
    b2Body* CreateBody(int b2Type, Vec2 position, float angleRad, std::uintptr_t owner);
    void DestroyBody(b2Body* body);
    // Moves a body at once (no push); a static one changes the layout.
    void Teleport(b2Body* body, Vec2 position, float angleRad);
    // Bodies or fixtures came or went, or a static body was teleported, or a body was
    // enabled, disabled or given another type: what is derived from the layout is looked
    // for again.
    void LayoutChanged() { ++layoutVersion_; }
    void SyncBeforeStep(float dt);
    void WriteBackAfterStep();
    void TakeMovedColliders();
    // Colliders are rebuilt and moved in creation order, so every run does the same.
    static void SortByCreation(std::vector<Collider2D*>& list);
    void RebuildOutdatedShapes();

    b2World* world_ = nullptr;
    std::unique_ptr<ContactTracker> contacts_;
    Vec2 gravity_{0, -9.81f};
    std::vector<Rigidbody2D*> bodies_;      // live rigid bodies, in order of enabling
    std::vector<Collider2D*> colliders_;    // live colliders, in order of enabling
    std::vector<Collider2D*> sensors_;      // colliders with trigger fixtures
    std::vector<Collider2D*> scratch_;      // reused list of colliders to rebuild or move
    std::vector<NodeWatch*> movedWatches_;  // colliders' watches listed since the last step
    std::vector<Collider2D*> moved_;        // their live colliders
    std::uint32_t nextSerial_ = 1;
    std::uint32_t layoutVersion_ = 0;
};

// Registers the physics component types for templates.
void RegisterPhysicsComponents();

}  // namespace engine
