/*
 * Ties a collider's Box2D fixtures to its node's life. Enabling enters it in the PhysicsWorld,
 * watches the node and attaches it, either to the nearest usable Rigidbody2D or to a static body
 * of its own. Attach has CreateFixtures build the shapes in that body's frame. Detach undoes all
 * this, and Refresh runs both to rebuild from current values.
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

// The body frame of a node: its world position and rotation, without scale.
Affine RigidInverse(const Node& n) {
    return Affine::TRS(n.position().xy(), n.rotation(), {1, 1}).Inverse();
}

bool SameScale(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f;
}

}  // namespace

bool SeenMatrix::SameValues(const Node& n) {
    // Exact: signed zeros differ and NaN never matches.
    auto same = [](float x, float y) { return x == y && std::signbit(x) == std::signbit(y); };
    const Affine& m = n.LocalToWorld();
    if (!(same(m.a, m_.a) && same(m.b, m_.b) && same(m.c, m_.c) && same(m.d, m_.d) && same(m.tx, m_.tx) &&
          same(m.ty, m_.ty)))
        return false;
    // A match also takes over the node's current version; a mismatch leaves the remembered one
    // alone.
    version_ = n.worldVersion();
    return true;
}

Node* Collision2D::node() const {
    return collider ? collider->node() : nullptr;
}

Collider2D::~Collider2D() {
    if (watch_.node) watch_.node->Unwatch(watch_);
    Detach();
}

void Collider2D::OnEnable() {
    PhysicsWorld& world = PhysicsWorld::Get();
    Engine::Get().AddFixedStepSystem(&world);
    // Given once and kept when disabled and enabled again: ContactTracker orders and keys its
    // pairs by it.
    if (serial_ == 0) serial_ = world.nextSerial_++;
    world.colliders_.push_back(this);
    watch_.owner = this;
    node()->Watch(watch_);
    Attach();
}

void Collider2D::OnDisable() {
    node()->Unwatch(watch_);
    Detach();
    auto& list = PhysicsWorld::Get().colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The search starts at the collider's own node, and a body that is disabled or not yet created is
// passed over in favour of one further up.
Rigidbody2D* Collider2D::FindBody() const {
    for (const Node* n = node(); n; n = n->parent())
        if (Rigidbody2D* rb = n->GetComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled() && rb->body_)
            return rb;
    return nullptr;
}

void Collider2D::Attach() {
    // Any of the three means already attached; going on would list this collider twice or lose
    // track of its static body.
    if (!fixtures_.empty() || implicitBody_ || body_) return;
    PhysicsWorld& world = PhysicsWorld::Get();
    Node* n = node();
    b2Body* target = nullptr;
    Affine toBody;
    if (Rigidbody2D* rb = FindBody()) {
        body_ = rb;
        rb->colliders_.push_back(this);
        target = rb->body_;
        // A Box2D body has no scale, so toBody carries it into the shapes. Unrotated, with the
        // body at (4, 0) and this node at (5, 0) scaled by 2, local (1, 0) is world (7, 0) and
        // becomes (3, 0).
        toBody = RigidInverse(*rb->node()) * n->LocalToWorld();
    } else {
        lastPos_ = n->position().xy();
        lastRot_ = n->rotation();
        lastMatrix_.Remember(*n);
        implicitBody_ = world.CreateBody(b2_staticBody, lastPos_, lastRot_ * kDeg2Rad, 0);
        target = implicitBody_;
        toBody = RigidInverse(*n) * n->LocalToWorld();
    }
    // The scale is now baked into the fixtures; ScaleOutdated compares against this copy.
    builtScale_ = n->lossyScale();
    builtShapeVersion_ = n->shapeVersion();
    CreateFixtures(target, toBody);
    if (!fixtures_.empty()) shapeErrorReported_ = false;
    if (body_) body_->UpdateMass();
}

void Collider2D::Detach() {
    // Fixtures go first, as they are reached through a body that must still exist.
    DestroyFixtures();
    PhysicsWorld& world = PhysicsWorld::Get();
    if (implicitBody_) {
        world.DestroyBody(implicitBody_);
        implicitBody_ = nullptr;
    }
    if (body_) {
        auto& list = body_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // Comes after the fixtures and the list entry are gone, so this collider no longer counts.
        body_->UpdateMass();
        body_ = nullptr;
    }
}

void Collider2D::DestroyFixtures() {
    // ContactTracker holds raw fixture pointers between layout changes, so a removal has to be
    // announced.
    if (!fixtures_.empty()) PhysicsWorld::Get().LayoutChanged();
    for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
    if (listedAsSensor_) {
        auto& list = PhysicsWorld::Get().sensors_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        listedAsSensor_ = false;
    }
}

void Collider2D::Refresh() {
    if (!isActiveAndEnabled()) return;
    Detach();
    Attach();
}

bool Collider2D::ScaleOutdated() const {
    return !SameScale(builtScale_, node()->lossyScale());
}

void Collider2D::AddFixture(b2Body* body, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    // Negative, infinite and NaN settings all become 0, here and in the next two.
    def.density = std::isfinite(density) ? std::max(0.0f, density) : 0.0f;
    def.friction = std::isfinite(friction) ? std::max(0.0f, friction) : 0.0f;
    def.restitution = std::isfinite(bounciness) ? std::max(0.0f, bounciness) : 0.0f;
    def.isSensor = isTrigger;
    // ContactTracker casts this back to find the collider behind a fixture.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    PhysicsWorld::Get().LayoutChanged();
    fixtures_.push_back(body->CreateFixture(&def));
    // A trigger with several fixtures is listed once; the flag also tells DestroyFixtures to
    // unlist it.
    if (isTrigger && !listedAsSensor_) {
        PhysicsWorld::Get().sensors_.push_back(this);
        listedAsSensor_ = true;
    }
}

void Collider2D::ReportShapeError(const char* what, const std::string& why) {
    // Once until the shape builds again: a scale tween through zero must not flood the log.
    if (shapeErrorReported_) return;
    shapeErrorReported_ = true;
    Log::Error(std::string(what) + " on \"" + node()->name() + "\": " + why);
}

// One fixture containing the point is enough; with none built the answer is false.
bool Collider2D::OverlapPoint(Vec2 world) const {
    if (!IsFinite(world)) return false;
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(b2Vec2(world.x, world.y))) return true;
    return false;
}

}  // namespace engine
