#pragma once
// Turns Box2D's fixture contacts into collider-pair messages. Box2D reports begin and end
// per fixture pair from inside the step; the tracker counts them per collider pair and,
// after the step, sends Enter/Stay/Exit by comparing the pair's state with what was last
// delivered. A pair that begins and ends within one step still gets its Enter and Exit.
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/scene/Object.h"

namespace engine {

class ContactTracker : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Finds trigger overlaps that Box2D does not report (neither body dynamic); sensors
    // lists every collider with trigger fixtures, bodies every live rigid body. The
    // layout version changes whenever a body or fixture came or went, a static body was
    // teleported, or a body was enabled, disabled or given another type: only then are the
    // fixtures that take part looked for again.
    void DetectStillTriggers(b2World& world, const std::vector<Collider2D*>& sensors,
                             const std::vector<Rigidbody2D*>& bodies, std::uint32_t layoutVersion);
    // Sends this step's messages. Handlers may destroy anything.
    void Deliver();

    enum class Kind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };

private:
    struct Side {
        Vec2 point;
        Vec2 normal;
        Vec2 secondPoint;
        Vec2 relativeVelocity;
        int pointCount = 0;
    };
    struct Pair {
        Ref<Collider2D> a, b;      // a has the smaller serial
        int count = 0;             // touching fixture pairs reported by Box2D
        bool overlapTest = false;  // found by DetectStillTriggers this step
        bool delivered = false;    // an Enter went out and no Exit yet
        bool began = false;        // a begin since the last delivery
        bool trigger = false;
        Side sideA;  // as seen by a
    };
    struct Message {
        Kind kind;
        Ref<Collider2D> self, other;
        Collision2D collision;  // for collisions
    };

    static std::uint64_t Key(const Collider2D* a, const Collider2D* b);
    Pair& Touch(Collider2D* a, Collider2D* b);
    void Queue(Kind kind, const Pair& pair, bool toA);
    static void Send(const Message& m);

    std::map<std::uint64_t, Pair> pairs_;
    std::vector<Message> messages_;  // reused every step
    std::vector<b2Fixture*> stillTriggers_;
    // A sensor fixture on a static body, with its bounding box when found.
    struct SensorBox {
        b2Fixture* fixture;
        Collider2D* sensor;
        b2AABB box;
    };
    void FindStaticSensors(const std::vector<Collider2D*>& sensors);
    std::vector<SensorBox> found_;          // as last found, in the sensors' order
    std::vector<SensorBox> staticSensors_;  // this step's, by lower edge along sensorAxis_
    int sensorAxis_ = 0;                    // 0: x, 1: y
    float widestSensor_ = 0;                // along that axis
    // A fixture on an enabled kinematic body and its collider, with the static sensors
    // near a box around it: while its own box stays inside, only those can meet it.
    struct KinematicFixture {
        b2Fixture* fixture = nullptr;
        Collider2D* collider = nullptr;
        bool searched = false;            // whether the two below are found
        b2AABB around{};                  // its box when they were found, grown by a margin
        std::vector<std::uint32_t> near;  // in staticSensors_, in its order
    };
    void FindNearSensors(KinematicFixture& k, const b2AABB& box);
    void FindKinematicFixtures(const std::vector<Collider2D*>& sensors,
                               const std::vector<Rigidbody2D*>& bodies);
    std::vector<KinematicFixture> kinematicFixtures_;  // in the bodies' order
    struct KinematicSensor {
        b2Fixture* fixture;
        Collider2D* collider;
    };
    std::vector<KinematicSensor> kinematicSensors_;  // the sensor ones, in the sensors' order
    std::uint32_t layoutVersion_ = 0;                // the one the lists were found for
    bool layoutKnown_ = false;
};

}  // namespace engine
