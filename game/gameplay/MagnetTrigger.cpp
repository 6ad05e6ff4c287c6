/*
 * Turns trigger contacts into an extra force on balloons, set again on enter and stay and removed
 * on exit; contacts are ignored while IsShooted() is false.
 */
#include "game/gameplay/MagnetTrigger.h"

#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "game/gameplay/Balloon.h"
#include "game/gameplay/GameHelper.h"
#include "game/gameplay/GameplayTags.h"

namespace vorbel {

namespace {
// The tagged collider is on a child node and the Balloon on its parent; other colliders give null.
Balloon* BalloonOf(engine::Collider2D& other) {
    engine::Node* n = other.node();
    if (!n || !n->CompareTag(tags::Balloon()) || !n->parent()) return nullptr;
    return n->parent()->GetComponent<Balloon>();
}
}  // namespace

void MagnetTrigger::Pull(engine::Collider2D& other) {
    if (!GameHelper::Instance().IsShooted()) return;
    Balloon* balloon = BalloonOf(other);
    if (!balloon) return;
    // Only the direction counts: an offset of (3, 4) becomes (0.6, 0.8), so the force is (6, 8) at
    // any distance.
    engine::Vec2 dir = (node()->position().xy() - other.node()->position().xy()).Normalized();
    balloon->SetExtraForce(engine::Vec3(dir * kPullSpeed, 0));
}

void MagnetTrigger::OnTriggerExit2D(engine::Collider2D& other) {
    if (!GameHelper::Instance().IsShooted()) return;
    if (Balloon* balloon = BalloonOf(other)) balloon->DisableExtraForce();
}

}  // namespace vorbel
