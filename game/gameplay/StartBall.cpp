/*
 * Makes the ball react to what it touches in flight and keeps the trail and the visible ball on
 * it. Shoot arms the component and looks up those two nodes, and Update then moves them every
 * frame. The physics callbacks tell objects apart by tag and ignore contacts unless GameHelper
 * reports the ball as shot. Anti-gravity only sets a force that FixedUpdate applies. RotateBall
 * spins a child node, and HalfTrigger passes speed zones from its own trigger area back to
 * StartBall.
 */
#include "game/gameplay/StartBall.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/gameplay/AntiGravity.h"
#include "game/gameplay/Balloon.h"
#include "game/gameplay/GameHelper.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/PosFlow.h"

namespace vorbel {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {
bool IsSpring(const Node* n) {
    return n->CompareTag(tags::Spring()) || n->CompareTag(tags::Spring2());
}
}  // namespace

void StartBall::Awake() {
    TakeParts();
}
void StartBall::Start() {
    TakeParts();
}

// Runs from Awake, Start and Shoot and fills only what is still null, so a part not found earlier
// gets another try at the shot. RotateBall is looked for on the first child alone.
void StartBall::TakeParts() {
    if (!rb) rb = node()->GetComponent<engine::Rigidbody2D>();
    if (!rotateBall && node()->childCount() > 0) rotateBall = node()->GetChild(0)->GetComponent<RotateBall>();
}

// maxMagnitude is the speed of a full drag, and OnStartSpeedChange uses it as its lower limit. The
// visible ball is looked up before Rotate, which needs it as the node to follow.
void StartBall::Shoot(float maxMagnitude) {
    startVelocityMagnitude = maxMagnitude;
    showTrail = true;
    TakeParts();
    GameHelper& helper = GameHelper::Instance();
    player_ = helper.GetPlayer();
    trail_ = helper.GetTrail();
    if (rotateBall) rotateBall->Rotate(player_.get());
}

void StartBall::Stop() {
    if (rotateBall) rotateBall->Stop();
}

// Creates the magnet once, as a sibling of the ball, and afterwards only shows it again. Without a
// template or a parent nothing changes, and a later call tries again.
void StartBall::EnableMagnet() {
    if (!magnetObj) {
        const engine::Template* t = engine::TemplateLibrary::Get().Load("Prefabs/LevelItems/Magnet");
        Node* parent = node()->parent();
        if (!t || !parent) return;
        Node* magnet = t->Instantiate(parent);
        if (!magnet) return;
        magnet->SetPosition(node()->position());
        magnet->SetLocalScale(1.0f);
        // Just beneath the ball in drawing order.
        magnet->SetSiblingIndex(node()->GetSiblingIndex());
        magnetObj = magnet;
    }
    if (auto* flow = magnetObj->GetComponent<PosFlow>()) flow->target = node();
    magnetObj->SetActive(true);
}

void StartBall::DisableMagnet() {
    if (magnetObj) magnetObj->SetActive(false);
}

void StartBall::EnableShield() {
    if (shieldObj) shieldObj->SetActive(true);
    // The flag is set even when there is no shield node, because the collision check reads only
    // the flag.
    shield = true;
}

void StartBall::DisableShield() {
    if (shieldObj) shieldObj->SetActive(false);
    shield = false;
}

// Turns the ball along the zone's own up direction: a rotation of 0 gives (0, 1), and 90 degrees
// gives (-1, 0). The speed never drops below that of a full shot: with a start value of 11.2 and a
// factor of 1, a ball at 5 leaves at 11.2 and one at 15 keeps 15. Gravity is off inside the zone,
// so the path stays straight.
void StartBall::OnStartSpeedChange(Node* zone) {
    if (!rb || !zone) return;
    float a = zone->localRotation() * engine::kPi / 180.0f;
    float speed = std::max(rb->velocity().Length(), startVelocityMagnitude);
    float multi = GameHelper::Instance().GetChangeSpeedMulti();
    rb->SetVelocity(Vec2{-std::sin(a), std::cos(a)} * (speed * multi));
    rb->SetGravityScale(0);
}

void StartBall::OnEndSpeedChange() {
    if (rb) rb->SetGravityScale(1);
}

void StartBall::Update(float) {
    if (!showTrail) return;
    Node* trail = trail_.get();
    Node* player = player_.get();
    Vec3 p = node()->position();
    Vec3 at{p.x, p.y, 0.6f};
    if (trail) trail->SetPosition(at);
    if (player) player->SetPosition(at);
    // Both nodes are placed before they are shown, so they do not flash at an old position. The
    // flag makes this happen once, which lets the scene hide them after the end without Update
    // showing them again.
    if (!showedTrail) {
        showedTrail = true;
        if (trail) trail->SetActive(true);
        if (player) player->SetActive(true);
    }
}

void StartBall::FixedUpdate(float) {
    // A force acts for one physics step, so it is added anew as long as the ball is in the zone.
    if (antiGravity && rb) rb->AddForce(antiGravityForce);
}

void StartBall::SquashSpring(Node* spring) {
    Node* image = spring->GetChild(0);
    if (!image) return;
    // The pivot goes to the side away from the ball, so the stretch to 1.2 grows towards it:
    // upwards from the bottom edge when the ball is above, downwards from the top edge otherwise.
    if (node()->position().y >= spring->position().y) {
        image->SetPivot({0.5f, 0});
        image->SetAnchoredPosition({0, -44});
    } else {
        image->SetPivot({0.5f, 1});
        image->SetAnchoredPosition({0, 44});
    }
    // The stretch takes 0.2 seconds. Ending a running one first keeps two tweens from working on
    // the same scale after a quick second hit.
    engine::Tweens::KillOwnedBy(image);
    engine::Sequence& seq = engine::Tweens::NewSequence(image);
    seq.Append(engine::Tweens::ScaleY(image, 1.2f, 0.1f));
    seq.Append(engine::Tweens::ScaleY(image, 1.0f, 0.1f));
}

void StartBall::OnCollisionEnter2D(const engine::Collision2D& collision) {
    GameHelper& helper = GameHelper::Instance();
    if (!helper.IsShooted()) return;
    Node* other = collision.node();
    if (!other) return;
    // Without a shield the attempt ends here, with no sparks. With one, the obstacle counts as an
    // ordinary contact.
    if (other->CompareTag(tags::Obstacle()) && !shield) {
        helper.OnGameFailed(node());
        return;
    }
    if (IsSpring(other)) SquashSpring(other);
    // Without a contact point the ball's own position is used for the sparks.
    Vec2 point = collision.contactCount > 0 ? collision.GetContact(0).point : node()->position().xy();
    helper.OnMeetObstacle(point);
}

// The boost waits for the end of the contact, when the velocity already holds the bounce. With a
// factor of 1.5, two springs give 1.5 x 1.5 = 2.25 times the speed.
void StartBall::OnCollisionExit2D(const engine::Collision2D& collision) {
    GameHelper& helper = GameHelper::Instance();
    if (!helper.IsShooted()) return;
    Node* other = collision.node();
    if (!other || !IsSpring(other)) return;
    ++springCount;
    // Only the first two springs of a flight speed the ball up; later ones just bounce.
    if (springCount <= 2 && rb) rb->SetVelocity(rb->velocity() * helper.GetSprintMulti());
}

void StartBall::OnTriggerEnter2D(engine::Collider2D& other) {
    GameHelper& helper = GameHelper::Instance();
    if (!helper.IsShooted()) return;
    Node* zone = other.node();
    if (!zone || !rb) return;
    if (zone->CompareTag(tags::Anti())) {
        auto* anti = zone->GetComponent<AntiGravity>();
        // A zone without the component counts as scale 1. With gravity (0, -9.81) that gives a
        // force of (0, 9.81), as strong as the pull on a body of mass 1 but upwards.
        float s = anti ? anti->gravityScale : 1.0f;
        rb->SetGravityScale(0);
        antiGravity = true;
        antiGravityForce = -(engine::PhysicsWorld::Get().gravity() * s);
    } else if (zone->CompareTag(tags::Anti2())) {
        // The zone's rotation sets the direction and the strength is fixed: 0 degrees pushes up
        // with (0, 9.81), 90 degrees pushes left with (-9.81, 0).
        float r = zone->localRotation() * engine::kPi / 180.0f;
        rb->SetGravityScale(0);
        antiGravity = true;
        antiGravityForce = {-9.81f * std::sin(r), 9.81f * std::cos(r)};
        std::ostringstream line;
        line << "antiGravityForce:(" << antiGravityForce.x << ", " << antiGravityForce.y << ")";
        engine::Log::Info(line.str());
    } else if (zone->CompareTag(tags::Balloon())) {
        Node* balloon = zone->parent();
        // A trigger may report twice in one step (ball and child areas); pop once.
        if (!balloon || balloon->destroying()) return;
        if (auto* b = balloon->GetComponent<Balloon>()) b->ShowBalloonAnim();
        Node::Destroy(balloon);
        helper.OnDestroyBalloon(balloon);
    }
}

void StartBall::OnTriggerExit2D(engine::Collider2D& other) {
    if (!GameHelper::Instance().IsShooted()) return;
    Node* zone = other.node();
    if (!zone || !rb) return;
    if (zone->CompareTag(tags::Anti()) || zone->CompareTag(tags::Anti2())) {
        rb->SetGravityScale(1);
        antiGravity = false;
    }
}

// ----------------------------------------------------------------- RotateBall

void RotateBall::Rotate(Node* follow) {
    rotated = true;
    followTransform = follow;
}

void RotateBall::Update(float dt) {
    if (!rotated) return;
    // The speed is in degrees per second: at 50, a frame of 0.02 seconds turns the node by 1
    // degree. The result is copied to the followed node, not added, so the two cannot drift apart.
    node()->SetLocalRotation(node()->localRotation() + rotationSpeed * dt);
    if (Node* f = followTransform.get()) f->SetLocalRotation(node()->localRotation());
}

// ----------------------------------------------------------------- HalfTrigger

void HalfTrigger::Start() {
    // Needs StartBall on the direct parent; without it both triggers do nothing.
    if (Node* p = node()->parent()) ball = p->GetComponent<StartBall>();
}

void HalfTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!ball || !GameHelper::Instance().IsShooted()) return;
    // StartBall's own trigger handler does not react to this tag, so a speed zone acts only
    // through this area.
    if (other.node() && other.node()->CompareTag(tags::SpeedChange())) ball->OnStartSpeedChange(other.node());
}

void HalfTrigger::OnTriggerExit2D(engine::Collider2D& other) {
    if (!ball || !GameHelper::Instance().IsShooted()) return;
    if (other.node() && other.node()->CompareTag(tags::SpeedChange())) ball->OnEndSpeedChange();
}

}  // namespace vorbel
