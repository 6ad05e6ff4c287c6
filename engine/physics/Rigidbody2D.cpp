/*
 * Keeps a Box2D body alive while the component is enabled and holds its settings in fields the
 * rest of the time. OnEnable builds the body from those fields and the node's pose, then takes
 * over colliders; ReleaseBody goes the other way and saves the velocities before the body is
 * destroyed. Setters such as SetVelocity store the value and pass it on only if a body exists, so
 * they also work before enabling. Whenever the body is put at the node's pose, that pose is
 * recorded as last written.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// True while the node or one of its ancestors is being torn down.
bool BeingDestroyed(const Node* n) {
    for (; n; n = n->parent())
        if (n->destroying()) return true;
    return false;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    ReleaseBody();
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld& world = PhysicsWorld::Get();
    Engine::Get().AddFixedStepSystem(&world);
    world.bodies_.push_back(this);
    Vec2 pos = node()->position().xy();
    float rot = node()->rotation();
    // Box2D works in radians, the node in degrees. The body carries this component's address,
    // which leads from the body back to the component.
    body_ = world.CreateBody(ToB2(bodyType_), pos, rot * kDeg2Rad, reinterpret_cast<std::uintptr_t>(this));
    body_->SetGravityScale(gravityScale_);
    body_->SetFixedRotation(freezeRotation_);
    body_->SetBullet(continuous_);
    appliedLinearDamping_ = appliedAngularDamping_ = -1;
    ApplyDamping();
    body_->SetLinearVelocity(b2Vec2(pendingVelocity_.x, pendingVelocity_.y));
    body_->SetAngularVelocity(pendingAngularVelocity_);
    body_->SetEnabled(simulated_);
    SetLastWrittenPose(pos, rot);
    lastWrittenMatrix_.Forget();
    following_ = false;

    // Take over the colliders of this subtree that are nearer to this body than to any
    // other (they may sit on an implicit or an ancestor's body until now).
    std::vector<Collider2D*> colliders;
    node()->GetComponentsInChildren(colliders);
    for (Collider2D* c : colliders)
        if (c->isActiveAndEnabled() && c->body_ != this && c->FindBody() == this) c->Refresh();
    // Comes after the colliders have attached, because the inertia is taken from the shapes the
    // body then has.
    UpdateMass();
}

void Rigidbody2D::OnDisable() {
    // ReleaseBody empties colliders_, so the list is copied while it still names what was
    // attached.
    std::vector<Collider2D*> orphans = colliders_;
    ReleaseBody();
    // Colliders that stay live move to the next body up, or to an implicit one.
    for (Collider2D* c : orphans)
        if (c->isActiveAndEnabled() && !BeingDestroyed(c->node())) c->Attach();
}

void Rigidbody2D::ReleaseBody() {
    if (!body_) return;
    // Read before DestroyBody, so that a later OnEnable resumes with the same motion.
    pendingVelocity_ = ToVec(body_->GetLinearVelocity());
    pendingAngularVelocity_ = body_->GetAngularVelocity();
    std::vector<Collider2D*> attached = colliders_;
    for (Collider2D* c : attached) c->Detach();
    colliders_.clear();
    PhysicsWorld& world = PhysicsWorld::Get();
    world.DestroyBody(body_);
    body_ = nullptr;
    following_ = false;
    auto& list = world.bodies_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Rigidbody2D::SetDamping(float damping, bool linear) {
    if (linear)
        body_->SetLinearDamping(damping);
    else
        body_->SetAngularDamping(damping);
}

void Rigidbody2D::UpdateMass() {
    if (!body_ || bodyType_ != BodyType::Dynamic) return;
    // ResetMassData gives mass, centre and inertia from the fixtures' densities. With shapes of
    // mass 2 and inertia 0.5 and mass_ at 6, the factor is 3 and the inertia becomes 1.5. The
    // centre stays, since scaling the mass evenly does not move it.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    float m = mass_;
    if (md.mass > 0) {
        md.I *= m / md.mass;  // the shapes' distribution, scaled to the set mass
    } else {
        // Without shapes that have mass there is no distribution to scale: the body becomes a
        // point mass that forces move but torques do not turn.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = m;
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (!body_) return;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.LayoutChanged();
    body_->SetType(ToB2(type));
    body_->SetSleepingAllowed(false);  // until the next step says otherwise
    // Start the new kind of motion from where the node is now.
    Vec2 pos = node()->position().xy();
    float rot = node()->rotation();
    world.Teleport(body_, pos, rot * kDeg2Rad);
    SetLastWrittenPose(pos, rot);
    lastWrittenMatrix_.Forget();
    following_ = false;
    // SetType has recomputed the mass from the fixtures, so mass_ must be imposed again.
    UpdateMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? ToVec(body_->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!IsFinite(v)) return;
    pendingVelocity_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : pendingAngularVelocity_) * kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    pendingAngularVelocity_ = degreesPerSecond * kDeg2Rad;
    if (body_) body_->SetAngularVelocity(pendingAngularVelocity_);
}

void Rigidbody2D::AddForce(Vec2 force) {
    // Without a body the force is dropped, not kept for later as a velocity is.
    if (!body_ || !IsFinite(force)) return;
    body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

float Rigidbody2D::mass() const {
    return mass_;
}

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0) {
        Log::Error("Rigidbody2D: mass must be a positive number");
        return;
    }
    mass_ = mass;
    UpdateMass();
}

void Rigidbody2D::SetContinuous(bool on) {
    continuous_ = on;
    if (body_) body_->SetBullet(on);
}

void Rigidbody2D::SetSimulated(bool on) {
    if (simulated_ == on) return;
    simulated_ = on;
    if (!body_) return;
    if (on) {
        // Resume from the node's current pose.
        Vec2 pos = node()->position().xy();
        float rot = node()->rotation();
        // Moved before SetEnabled, so Box2D enters the fixtures into collision detection at the
        // new pose, not the old one.
        PhysicsWorld::Get().Teleport(body_, pos, rot * kDeg2Rad);
        SetLastWrittenPose(pos, rot);
        lastWrittenMatrix_.Forget();
    }
    PhysicsWorld::Get().LayoutChanged();
    body_->SetEnabled(on);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (body_) {
        body_->SetFixedRotation(on);
        // Box2D's SetFixedRotation resets the mass data, which would undo mass_.
        UpdateMass();
    }
}

}  // namespace engine
