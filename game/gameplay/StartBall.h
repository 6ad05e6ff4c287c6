#pragma once
// The shot ball: reactions to thorns, springs, balloons, anti-gravity and speed zones
// while the live scene reports it shot; the magnet and shield items; the trail and the
// visible ball that follow it.
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace vorbel {

class RotateBall;

class StartBall : public engine::Component {
public:
    engine::Ref<engine::Node> magnetObj;
    engine::Node* shieldObj = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    bool antiGravity = false;
    engine::Vec2 antiGravityForce{};
    bool showTrail = false;
    bool showedTrail = false;
    int springCount = 0;
    RotateBall* rotateBall = nullptr;
    float startVelocityMagnitude = 0;
    bool shield = false;

    void Shoot(float maxMagnitude);
    void Stop();
    void EnableMagnet();
    void DisableMagnet();
    void EnableShield();
    void DisableShield();
    void OnStartSpeedChange(engine::Node* zone);
    void OnEndSpeedChange();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    void TakeParts();
    // The live scene's trail and visible ball, looked up once at the shot.
    engine::Ref<engine::Node> trail_;
    engine::Ref<engine::Node> player_;
    void SquashSpring(engine::Node* spring);
};

// Spins its own node while the ball flies and copies the spin to the visible ball.
class RotateBall : public engine::Component {
public:
    bool rotated = false;
    float rotationSpeed = 50;
    engine::Ref<engine::Node> followTransform;

    void Rotate(engine::Node* follow);
    void Stop() { rotated = false; }
    void Update(float dt) override;
};

// The ball's own small trigger area: it reports speed-change zones to the ball.
class HalfTrigger : public engine::Component {
public:
    StartBall* ball = nullptr;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace vorbel
