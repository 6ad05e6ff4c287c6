#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/PhysicsMath.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

Vec2 VelocityOf(const Collider2D& c) {
    const Rigidbody2D* rb = c.attachedRigidbody();
    return rb ? rb->velocity() : Vec2{};
}

}  // namespace

std::uint64_t ContactTracker::Key(const Collider2D* a, const Collider2D* b) {
    return (static_cast<std::uint64_t>(a->serial_) << 32) | b->serial_;
}

ContactTracker::Pair& ContactTracker::Touch(Collider2D* a, Collider2D* b) {
    if (b->serial_ < a->serial_) std::swap(a, b);
    auto [it, inserted] = pairs_.try_emplace(Key(a, b));
    if (inserted) {
        it->second.a = a;
        it->second.b = b;
    }
    return it->second;
}

void ContactTracker::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    Pair& p = Touch(ca, cb);
    ++p.count;
    if (p.count > 1 || p.delivered || p.began) return;
    p.began = true;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    if (p.trigger) return;

    // The first contact as pair.a sees it. Box2D's normal points from fixture A to B.
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int count = contact->GetManifold()->pointCount;
    bool aIsFixtureA = p.a.get() == ca;
    Vec2 normal = ToVec(wm.normal);
    p.sideA.normal = aIsFixtureA ? -normal : normal;
    p.sideA.pointCount = count < 2 ? count : 2;
    b2Vec2 first = count > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
    p.sideA.point = ToVec(first);
    if (count > 1) p.sideA.secondPoint = ToVec(wm.points[1]);
    b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(first);
    b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(first);
    Vec2 rel = ToVec(va - vb);
    p.sideA.relativeVelocity = aIsFixtureA ? rel : -rel;
}

void ContactTracker::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    auto it = pairs_.find(cb->serial_ < ca->serial_ ? Key(cb, ca) : Key(ca, cb));
    if (it != pairs_.end() && it->second.count > 0) --it->second.count;
}

namespace {

// Boxes this near are tested exactly: the margin keeps every pair the exact test accepts.
constexpr float kNearMargin = 0.01f;
bool Near(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x + kNearMargin && b.lowerBound.x <= a.upperBound.x + kNearMargin &&
           a.lowerBound.y <= b.upperBound.y + kNearMargin && b.lowerBound.y <= a.upperBound.y + kNearMargin;
}

// Collects fixtures that may overlap a kinematic body's fixture.
class OverlapQuery : public b2QueryCallback {
public:
    explicit OverlapQuery(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        out_.push_back(fixture);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};

}  // namespace

void ContactTracker::DetectStillTriggers(b2World& world, const std::vector<Collider2D*>& sensors,
                                         const std::vector<Rigidbody2D*>& bodies,
                                         std::uint32_t layoutVersion) {
    // Box2D only pairs bodies when one is dynamic; triggers still fire between a
    // kinematic body and a static or kinematic one (a moving zone, a kinematic balloon).
    // Such a pair has a sensor on a body that is not dynamic; the exact test is the one
    // made from the kinematic side.
    auto overlap = [](b2Fixture* k, b2Fixture* other) {
        return b2TestOverlap(k->GetShape(), 0, other->GetShape(), 0, k->GetBody()->GetTransform(),
                             other->GetBody()->GetTransform());
    };
    auto touch = [this](Collider2D* a, Collider2D* b) {
        Pair& p = Touch(a, b);
        p.overlapTest = true;
        p.trigger = true;
    };
    if (!layoutKnown_ || layoutVersion != layoutVersion_) {
        FindStaticSensors(sensors);
        FindKinematicFixtures(sensors, bodies);
        layoutVersion_ = layoutVersion;
        layoutKnown_ = true;
    }
    if (!staticSensors_.empty()) {
        for (KinematicFixture& k : kinematicFixtures_) {
            b2Fixture* g = k.fixture;
            const b2AABB& box = g->GetAABB(0);
            if (!box.IsValid()) continue;  // meets nothing
            if (!k.searched || !k.around.Contains(box)) FindNearSensors(k, box);
            for (std::uint32_t i : k.near) {
                const SensorBox& s = staticSensors_[i];
                if (s.sensor != k.collider && Near(s.box, box) && overlap(g, s.fixture))
                    touch(s.sensor, k.collider);
            }
        }
    }
    // A kinematic sensor asks the broad-phase for what its box touches.
    for (const KinematicSensor& k : kinematicSensors_) {
        b2Fixture* f = k.fixture;
        b2Body* body = f->GetBody();
        stillTriggers_.clear();
        OverlapQuery query(stillTriggers_);
        world.QueryAABB(&query, f->GetAABB(0));
        for (b2Fixture* g : stillTriggers_) {
            b2Body* other = g->GetBody();
            if (other == body || other->GetType() == b2_dynamicBody || !other->IsEnabled()) continue;
            bool otherKinematic = other->GetType() == b2_kinematicBody;
            Collider2D* cg = ColliderOf(g);
            if (!cg || cg == k.collider) continue;
            if (!overlap(f, g) && !(otherKinematic && overlap(g, f))) continue;
            touch(k.collider, cg);
        }
    }
}

void ContactTracker::FindNearSensors(KinematicFixture& k, const b2AABB& box) {
    // Grown by half its size (and a little), a turning body's box stays inside for good, and
    // a moving one's for a few steps.
    const b2Vec2 extent = box.upperBound - box.lowerBound;
    const float grow = 0.1f + 0.5f * std::max(extent.x, extent.y);
    k.around = {box.lowerBound - b2Vec2(grow, grow), box.upperBound + b2Vec2(grow, grow)};
    k.searched = true;
    k.near.clear();
    // Static sensors rarely move: sorted by their lower edge along the axis they spread
    // most along, they give the few near the box without a tree query. Lower edges from
    // one widest sensor (plus margin) before the box up to its upper edge.
    const int axis = sensorAxis_;
    const float from = k.around.lowerBound(axis) - kNearMargin - widestSensor_,
                to = k.around.upperBound(axis) + kNearMargin;
    auto it = std::lower_bound(staticSensors_.begin(), staticSensors_.end(), from,
                               [axis](const SensorBox& s, float x) { return s.box.lowerBound(axis) < x; });
    for (; it != staticSensors_.end() && it->box.lowerBound(axis) <= to; ++it)
        if (Near(it->box, k.around))
            k.near.push_back(static_cast<std::uint32_t>(it - staticSensors_.begin()));
}

void ContactTracker::FindKinematicFixtures(const std::vector<Collider2D*>& sensors,
                                           const std::vector<Rigidbody2D*>& bodies) {
    // Entries are reused, with their lists, so that a layout that changes every step (a
    // static body moved by its node) allocates nothing.
    size_t count = 0;
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->body();
        if (!body || body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
        for (b2Fixture* g = body->GetFixtureList(); g; g = g->GetNext()) {
            Collider2D* cg = ColliderOf(g);
            if (!cg) continue;
            if (count == kinematicFixtures_.size()) kinematicFixtures_.emplace_back();
            KinematicFixture& k = kinematicFixtures_[count++];
            k.fixture = g;
            k.collider = cg;
            k.searched = false;
        }
    }
    kinematicFixtures_.resize(count);
    kinematicSensors_.clear();
    for (Collider2D* sensor : sensors)
        for (b2Fixture* f : sensor->fixtures_) {
            b2Body* body = f->GetBody();
            if (f->IsSensor() && body->GetType() == b2_kinematicBody && body->IsEnabled())
                kinematicSensors_.push_back({f, sensor});
        }
}

void ContactTracker::FindStaticSensors(const std::vector<Collider2D*>& sensors) {
    // The sensor fixtures on enabled static bodies, as they are now, checked against the
    // last step's list and sorted again only when they differ (one moved, came or went).
    auto same = [](const SensorBox& a, const SensorBox& b) {
        return a.fixture == b.fixture && a.sensor == b.sensor && a.box.lowerBound == b.box.lowerBound &&
               a.box.upperBound == b.box.upperBound;
    };
    size_t count = 0;
    bool changed = false;
    for (Collider2D* sensor : sensors)
        for (b2Fixture* f : sensor->fixtures_) {
            b2Body* body = f->GetBody();
            if (!f->IsSensor() || body->GetType() != b2_staticBody || !body->IsEnabled()) continue;
            const SensorBox now{f, sensor, f->GetAABB(0)};
            if (!changed && count < found_.size() && same(found_[count], now)) {
                ++count;  // as before, so valid
                continue;
            }
            if (!now.box.IsValid()) continue;  // one not finite meets nothing
            if (!changed) {
                changed = true;
                found_.resize(count);
            }
            found_.push_back(now);
            ++count;
        }
    if (!changed && count == found_.size()) return;
    found_.resize(count);
    staticSensors_ = found_;
    b2AABB span{{b2_maxFloat, b2_maxFloat}, {-b2_maxFloat, -b2_maxFloat}};  // of their lower corners
    for (const SensorBox& s : staticSensors_) {
        span.lowerBound = b2Min(span.lowerBound, s.box.lowerBound);
        span.upperBound = b2Max(span.upperBound, s.box.lowerBound);
    }
    const b2Vec2 spread = span.upperBound - span.lowerBound;
    const int axis = sensorAxis_ = spread.y > spread.x ? 1 : 0;  // a tall level: upwards
    std::sort(staticSensors_.begin(), staticSensors_.end(), [axis](const SensorBox& a, const SensorBox& b) {
        return a.box.lowerBound(axis) < b.box.lowerBound(axis);
    });
    widestSensor_ = 0;
    for (const SensorBox& s : staticSensors_)
        widestSensor_ = std::max(widestSensor_, s.box.upperBound(axis) - s.box.lowerBound(axis));
}

void ContactTracker::Queue(Kind kind, const Pair& pair, bool toA) {
    Message& m = messages_.emplace_back();
    m.kind = kind;
    m.self = toA ? pair.a : pair.b;
    m.other = toA ? pair.b : pair.a;
    if (kind != Kind::CollisionEnter && kind != Kind::CollisionExit) return;
    Collider2D* self = m.self.get();
    Collider2D* other = m.other.get();
    Collision2D& c = m.collision;
    c.collider = other;
    c.otherCollider = self;
    c.rigidbody = other->attachedRigidbody();
    if (kind == Kind::CollisionExit) {
        c.relativeVelocity = VelocityOf(*self) - VelocityOf(*other);
        return;
    }
    float sign = toA ? 1.0f : -1.0f;
    c.relativeVelocity = pair.sideA.relativeVelocity * sign;
    c.contactCount = pair.sideA.pointCount;
    c.contacts[0] = {pair.sideA.point, pair.sideA.normal * sign};
    c.contacts[1] = {pair.sideA.secondPoint, pair.sideA.normal * sign};
}

void ContactTracker::Deliver() {
    messages_.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        if (!p.a.get() || !p.b.get()) {
            it = pairs_.erase(it);
            continue;
        }
        bool touching = p.count > 0 || p.overlapTest;
        Kind enter = p.trigger ? Kind::TriggerEnter : Kind::CollisionEnter;
        Kind exit = p.trigger ? Kind::TriggerExit : Kind::CollisionExit;
        if (!p.delivered && (touching || p.began)) {
            Queue(enter, p, true);
            Queue(enter, p, false);
            p.delivered = true;
        } else if (p.delivered && touching && p.trigger) {
            Queue(Kind::TriggerStay, p, true);
            Queue(Kind::TriggerStay, p, false);
        }
        if (p.delivered && !touching) {
            Queue(exit, p, true);
            Queue(exit, p, false);
            p.delivered = false;
        }
        p.began = false;
        p.overlapTest = false;
        if (!p.delivered && p.count == 0)
            it = pairs_.erase(it);
        else
            ++it;
    }
    for (const Message& m : messages_) Send(m);
}

namespace {

unsigned MessageBit(ContactTracker::Kind kind) {
    switch (kind) {
        case ContactTracker::Kind::CollisionEnter:
            return kCollisionEnterMessage;
        case ContactTracker::Kind::CollisionExit:
            return kCollisionExitMessage;
        case ContactTracker::Kind::TriggerEnter:
            return kTriggerEnterMessage;
        case ContactTracker::Kind::TriggerStay:
            return kTriggerStayMessage;
        case ContactTracker::Kind::TriggerExit:
            return kTriggerExitMessage;
    }
    return kAllContactMessages;
}

// Whether a live component of the node has a handler for the message (components of an
// unregistered type may have one).
bool AnyHandler(const Node* node, unsigned bit) {
    for (const auto& c : node->components()) {
        if (!c->isActiveAndEnabled()) continue;
        const ComponentType* type = c->type();
        if (!type || (type->contactMessages & bit)) return true;
    }
    return false;
}

void SendTo(Node* receiver, const Ref<Collider2D>& self, const Ref<Collider2D>& other, auto&& call) {
    // Handlers may destroy the receiver, either collider or add components: re-check each time.
    Ref<Node> node(receiver);
    for (size_t i = 0;; ++i) {
        Node* n = node.get();
        if (!n || !self.get() || !other.get() || i >= n->components().size()) return;
        Component* c = n->components()[i].get();
        if (c->isActiveAndEnabled()) call(*c);
    }
}

}  // namespace

void ContactTracker::Send(const Message& m) {
    Collider2D* self = m.self.get();
    if (!self || !m.other.get()) return;
    Node* own = self->node();
    Node* bodyOwner = nullptr;
    if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->node() != own) bodyOwner = rb->node();
    // Most contacts have no handler on one side (a wall, a block): skip those nodes. The
    // body node is looked at after the collider node's handlers ran, which may add one.
    const unsigned bit = MessageBit(m.kind);
    if (!AnyHandler(own, bit) && !(bodyOwner && AnyHandler(bodyOwner, bit))) return;
    Ref<Node> bodyNode(bodyOwner);
    auto call = [&m](Component& c) {
        Collider2D& other = *m.other.get();
        switch (m.kind) {
            case Kind::CollisionEnter:
            case Kind::CollisionExit: {
                Collision2D collision = m.collision;
                collision.rigidbody = other.attachedRigidbody();
                if (m.kind == Kind::CollisionEnter)
                    c.OnCollisionEnter2D(collision);
                else
                    c.OnCollisionExit2D(collision);
                break;
            }
            case Kind::TriggerEnter:
                c.OnTriggerEnter2D(other);
                break;
            case Kind::TriggerStay:
                c.OnTriggerStay2D(other);
                break;
            case Kind::TriggerExit:
                c.OnTriggerExit2D(other);
                break;
        }
    };
    if (AnyHandler(own, bit)) SendTo(own, m.self, m.other, call);
    if (Node* n = bodyNode.get(); n && AnyHandler(n, bit)) SendTo(n, m.self, m.other, call);
}

}  // namespace engine
