#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/scene/Node.h"

namespace engine {

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may release their bodies during static teardown.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() : contacts_(std::make_unique<ContactTracker>()) {
    CreateWorld();
    Engine::Get().AddFixedStepSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    delete world_;
}

void PhysicsWorld::CreateWorld() {
    delete world_;
    world_ = new b2World(b2Vec2(gravity_.x, gravity_.y));
    world_->SetContactListener(contacts_.get());
    // Only kinematic bodies at rest sleep (see SyncBeforeStep), a dynamic body never does:
    // nodes move static bodies by teleporting, which would not wake what rests on them.
    world_->SetAllowSleeping(true);
}

void PhysicsWorld::SetGravity(Vec2 g) {
    if (!IsFinite(g)) return;
    gravity_ = g;
    world_->SetGravity(b2Vec2(g.x, g.y));
}

b2Body* PhysicsWorld::CreateBody(int b2Type, Vec2 position, float angleRad, std::uintptr_t owner) {
    b2BodyDef def;
    def.type = static_cast<b2BodyType>(b2Type);
    def.position = SafePosition(position);
    def.angle = std::isfinite(angleRad) ? angleRad : 0.0f;
    def.userData.pointer = owner;
    def.allowSleep = false;  // see SyncBeforeStep
    LayoutChanged();
    return world_->CreateBody(&def);
}

void PhysicsWorld::DestroyBody(b2Body* body) {
    LayoutChanged();
    world_->DestroyBody(body);
    // A fresh world for each new set of bodies keeps runs bit-identical: Box2D's
    // broad-phase reuses proxy ids, and their order steers the order of contacts.
    if (world_->GetBodyCount() == 0) CreateWorld();
}

void PhysicsWorld::Teleport(b2Body* body, Vec2 position, float angleRad) {
    // What is kept of the layout is about static bodies; moving ones are looked at anew each step.
    if (body->GetType() == b2_staticBody) LayoutChanged();
    body->SetTransform(SafePosition(position), angleRad);
}

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0) return;
    TakeMovedColliders();
    RebuildOutdatedShapes();
    SyncBeforeStep(dt);
    world_->Step(dt, velocityIterations, positionIterations);
    WriteBackAfterStep();
    contacts_->DetectStillTriggers(*world_, sensors_, bodies_, layoutVersion_);
    contacts_->Deliver();
}

void PhysicsWorld::TakeMovedColliders() {
    // Only colliders whose nodes moved (or changed size or scale) can need a new shape or
    // pose; their nodes told us.
    Node::TakeMovedWatches(movedWatches_);
    moved_.clear();
    for (NodeWatch* w : movedWatches_) moved_.push_back(static_cast<Collider2D*>(w->owner));
}

void PhysicsWorld::SortByCreation(std::vector<Collider2D*>& list) {
    // An insertion sort: the lists are short (what moved) and rarely out of order.
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = i; j > 0 && list[j]->serial_ < list[j - 1]->serial_; --j)
            std::swap(list[j], list[j - 1]);
}

void PhysicsWorld::RebuildOutdatedShapes() {
    scratch_.clear();
    for (Collider2D* c : moved_)
        if (c->ShapeOutdated()) scratch_.push_back(c);
    SortByCreation(scratch_);
    for (Collider2D* c : scratch_) c->Refresh();
}

void PhysicsWorld::SyncBeforeStep(float dt) {
    // Poses are read from the nodes' matrices only when these changed since the last look
    // (most colliders of a level never move).
    scratch_.clear();
    for (Collider2D* c : moved_)
        if (c->implicitBody_ && !c->lastMatrix_.Unchanged(*c->node())) scratch_.push_back(c);
    SortByCreation(scratch_);
    for (Collider2D* c : scratch_) {
        Node* n = c->node();
        c->lastMatrix_.Remember(*n);
        const Affine& m = n->LocalToWorld();
        Vec2 pos{m.tx, m.ty};
        float rot = n->rotation();
        if (pos == c->lastPos_ && rot == c->lastRot_) continue;
        Teleport(c->implicitBody_, pos, rot * kDeg2Rad);
        c->lastPos_ = pos;
        c->lastRot_ = rot;
    }
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        rb->following_ = false;
        // A body out of the simulation resyncs from its node when it comes back. The body
        // itself is read only where needed: on a large level, most of the cost here is
        // fetching memory.
        if (!body || !rb->simulated_) continue;
        rb->ApplyDamping();
        if (rb->bodyType_ == BodyType::Kinematic) {
            // A kinematic body at rest may sleep, and Box2D then leaves it out of its islands;
            // a velocity, or a touch, wakes it. Box2D puts a body to sleep below a small speed
            // and stops it, so one that moves at all stays awake, and so does what can be pushed.
            const bool still = body->GetLinearVelocity() == b2Vec2_zero && body->GetAngularVelocity() == 0;
            if (body->IsSleepingAllowed() != still) body->SetSleepingAllowed(still);
        }
        Node* n = rb->node();
        // Pose and rotation are compared below: the matrix itself need not be.
        if (rb->lastWrittenMatrix_.SameVersion(*n)) continue;
        const float lastRot = rb->lastWrittenRot_;
        rb->lastWrittenMatrix_.Remember(*n);
        const Affine& m = n->LocalToWorld();
        Vec2 pos{m.tx, m.ty};
        float rot = n->rotation();
        if (pos == rb->lastWrittenPos_ && rot == lastRot) continue;
        rb->SetLastWrittenPose(pos, rot);
        float angle = body->GetAngle();
        float turn = Remainder(rot * kDeg2Rad - angle, 2 * kPi);
        b2Vec2 target = SafePosition(pos);
        // Box2D caps a step's motion; a longer jump is a teleport, not a push.
        bool reachable = (target - body->GetPosition()).LengthSquared() <= b2_maxTranslationSquared &&
                         std::fabs(turn) <= b2_maxRotation;
        if (rb->bodyType_ == BodyType::Kinematic && reachable) {
            // Driven there by velocity during the step, so it pushes what it meets.
            rb->following_ = true;
            rb->ownVelocity_ = ToVec(body->GetLinearVelocity());
            rb->ownAngularVelocity_ = body->GetAngularVelocity();
            body->SetLinearVelocity((1.0f / dt) * (target - body->GetPosition()));
            body->SetAngularVelocity(turn / dt);
        } else {
            Teleport(body, pos, rot * kDeg2Rad);
        }
    }
}

void PhysicsWorld::WriteBackAfterStep() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body || rb->bodyType_ == BodyType::Static || !rb->simulated_) continue;
        if (rb->following_) {
            // Box2D drove it to its node's pose (to the last bit of rounding): it stays
            // there, and a teleport that would rebuild its contacts is not needed.
            body->SetLinearVelocity(b2Vec2(rb->ownVelocity_.x, rb->ownVelocity_.y));
            body->SetAngularVelocity(rb->ownAngularVelocity_);
            rb->following_ = false;
            continue;
        }
        Node* n = rb->node();
        b2Vec2 p = body->GetPosition();
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        Vec2 pos{p.x, p.y};
        // The node's pose as synced before the step, unless its matrix is another by now.
        bool seen = rb->lastWrittenMatrix_.Unchanged(*n);
        const Affine& m = n->LocalToWorld();
        Vec2 nodePos = seen ? rb->lastWrittenPos_ : Vec2{m.tx, m.ty};
        // Worked out only where the answer depends on it.
        auto nodeRot = [&] { return seen ? rb->lastWrittenRot_ : n->rotation(); };
        // Unchanged bodies leave their nodes alone (no needless transform updates).
        float rot = rb->freezeRotation_ ? nodeRot() : Remainder(body->GetAngle() * kRad2Deg, 360.0f);
        if (pos == nodePos && rot == nodeRot()) continue;
        n->SetPosition({pos.x, pos.y, n->position().z});
        if (!rb->freezeRotation_) n->SetRotation(rot);
        // Read back: the node's own rounding must not look like a move by code.
        const Affine& written = n->LocalToWorld();
        rb->SetLastWrittenPose({written.tx, written.ty}, n->rotation());
        rb->lastWrittenMatrix_.Remember(*n);
    }
}

}  // namespace engine
