/*
 * Checks how nodes and their Box2D bodies move each other: free fall, sleep, forces, teleports,
 * kinematic pushing, thin walls, repeatable runs and reparenting, and at the end the Remainder
 * shortcut against the standard library. The motion tests build a few nodes, run a fixed number of
 * frames and compare poses and velocities with values worked out from speed and time. Sixty frames
 * make one second, so a speed of 2 over 30 frames is a distance of 1. What a test changes between
 * frames shows only after the next step.
 */
#include <box2d/box2d.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsMath.h"

namespace physics_test {
namespace {

struct FallCase {
    float gravityScale;
    float expectedVelocityY;  // after one second
};

class FreeFall : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FreeFall, FollowsGravityTimesScale) {
    Node* ball = MakeBall({0, 0}, 0.25f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(GetParam().gravityScale);
    E().RunFrames(60);
    // Semi-implicit Euler: after n steps y = -g s dt^2 n(n+1)/2.
    float expectedY = -9.81f * GetParam().gravityScale * kDt * kDt * 60 * 61 / 2;
    EXPECT_NEAR(rb->velocity().y, GetParam().expectedVelocityY, 1e-3f);
    // At scale 1 the sum gives 9.81 * 1830 / 3600 = 4.987 units of fall, against 4.905 for the
    // exact parabola. The tolerance is far smaller than that gap, so the check also pins down the
    // integration scheme and the number of steps.
    EXPECT_NEAR(ball->position().y, expectedY, 1e-3f);
    EXPECT_FLOAT_EQ(ball->position().x, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, FreeFall,
                         ::testing::Values(FallCase{1, -9.81f}, FallCase{0.5f, -4.905f}, FallCase{0, 0}));

// Bodies left still for seconds (long past Box2D's time to sleep) still answer: a ball on
// a floor that is moved away falls, a sleeping kinematic block moved by its node or given
// a velocity again pushes a ball lying next to it.
struct StillCase {
    const char* what;
    std::function<void(Node& floor, Node& block)> change;
};

class LeftStill : public PhysicsTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(LeftStill, AnswersTheNextChange) {
    // The floor's top is at -0.35 + 0.1 = -0.25, just where a ball of radius 0.25 centred at y = 0
    // touches it. The block ends at x = -0.75 and the ball begins at -0.55, so a gap of 0.2 keeps
    // them apart until the block moves.
    Node* floor = MakeWall({0, -0.35f}, {10, 0.2f});
    Node* block = MakeWall({-1, 0}, {0.5f, 0.5f});
    AddBody(block, BodyType::Kinematic);
    Node* ball = MakeBall({-0.3f, 0}, 0.25f);  // resting on the floor, a little off the block
    // Three seconds, while Box2D lets a body sleep after half a second of rest.
    E().RunFrames(180);
    EXPECT_FALSE(block->GetComponent<Rigidbody2D>()->body()->IsAwake());  // the still block sleeps
    const Vec3 still = ball->position();
    GetParam().change(*floor, *block);
    E().RunFrames(30);
    const Vec3 now = ball->position();
    // Adding both axes lets one check serve a ball that falls and a ball that is pushed sideways.
    // Half a second of free fall is about 1.27 units, and a block at speed 2 closes the gap of 0.2
    // in a tenth of a second, so 0.1 is passed with room to spare.
    EXPECT_GT(std::fabs(now.x - still.x) + std::fabs(now.y - still.y), 0.1f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Changes, LeftStill,
                         ::testing::Values(StillCase{"floor moved away",
                                                     [](Node& floor, Node&) {
                                                         // The floor has no Rigidbody2D, so this moves a
                                                         // static body under a ball at rest. Its top ends at
                                                         // -4.9, too deep for the ball to land within the 30
                                                         // frames that follow.
                                                         floor.SetPosition({0, -5, 0});
                                                     }},
                                           StillCase{"block moved by its node",
                                                     [](Node&, Node& block) {
                                                         // Here the motion comes from the node, so the
                                                         // sleeping body has to notice that its node has left
                                                         // the pose it last had.
                                                         block.AddComponent<Mover>()->velocity = {2, 0};
                                                     }},
                                           StillCase{
                                               "block given a velocity",
                                               [](Node&, Node& block) {
                                                   // Here the node stays untouched and the velocity
                                                   // goes straight to the body; Box2D wakes a sleeping
                                                   // body when it is given a velocity other than zero.
                                                   block.GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
                                               }}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // Test names in GoogleTest may not contain spaces: "floor moved away"
                             // becomes "floormovedaway".
                             std::erase(name, ' ');
                             return name;
                         });

// Box2D stops a body it puts to sleep; a kinematic body moving slower than its sleep
// tolerance keeps going.
TEST_F(PhysicsTest, ASlowKinematicBodyKeepsItsVelocity) {
    Node* block = MakeWall({0, 0}, {0.5f, 0.5f});
    auto* rb = AddBody(block, BodyType::Kinematic);
    // Both speeds lie under Box2D's sleep tolerances of 0.01 units and 2 degrees a second, so by
    // its own rule the body would be put to sleep. Three seconds at these speeds give 0.005 * 3 =
    // 0.015 units and 3 degrees.
    rb->SetVelocity({0.005f, 0});
    rb->SetAngularVelocity(1);  // degrees a second
    E().RunFrames(180);
    EXPECT_NEAR(block->position().x, 0.015f, 1e-4f);
    EXPECT_NEAR(block->rotation(), 3, 1e-2f);
}

TEST_F(PhysicsTest, GravityScaleZeroMidFlightKeepsTheVelocity) {
    Node* ball = MakeBall({0, 0}, 0.25f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    E().RunFrames(30);
    rb->SetGravityScale(0);
    // Read after the scale is set, so the check also holds if setting it were to touch the
    // velocity: only the 30 frames without gravity lie between the two readings.
    float vy = rb->velocity().y;
    E().RunFrames(30);
    EXPECT_FLOAT_EQ(rb->velocity().y, vy);
}

TEST_F(PhysicsTest, VelocityInPhysicsUnitsMovesCanvasChildrenInLayoutUnits) {
    Node* canvas = Node::Create("Canvas");
    canvas->SetLocalScale(0.01f);
    canvas->SetSize({720, 1280});
    Node* ball = MakeBall({0, 0}, 50, BodyType::Dynamic, canvas);  // radius 50 layout units = 0.5
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({2, -1});
    E().RunFrames(60);
    // One layout unit is 0.01 physics units here. After one second at (2, -1) the ball has gone 2
    // / 0.01 = 200 units right and 1 / 0.01 = 100 down in its parent's space.
    EXPECT_NEAR(ball->localPosition().x, 200, 0.01f);
    EXPECT_NEAR(ball->localPosition().y, -100, 0.01f);
    auto* circle = ball->GetComponent<CircleCollider2D>();
    // The query takes physics units. The centre is at x = 2 and the scaled radius is 0.5, so the
    // rim is at 2.5, between the two points tried.
    EXPECT_TRUE(circle->OverlapPoint({2.45f, -1}));
    EXPECT_FALSE(circle->OverlapPoint({2.55f, -1}));
}

// Pushes with a force of mass x acceleration every step.
class Thruster : public Component {
public:
    Vec2 acceleration{};
    void FixedUpdate(float) override {
        auto* rb = node()->GetComponent<Rigidbody2D>();
        // Box2D clears forces after a step, so the push is given anew each time. Multiplying by
        // the mass cancels the division in a = F / m: at mass 4 an acceleration of 3 needs a force
        // of 12.
        rb->AddForce(acceleration * rb->mass());
    }
};

TEST_F(PhysicsTest, ContinuousForceAcceleratesByForceOverMass) {
    for (float mass : {0.5f, 4.0f}) {
        Node* ball = MakeBall({0, 0}, 0.25f);
        auto* rb = ball->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(mass);
        ball->AddComponent<Thruster>()->acceleration = {3, 0};
        E().RunFrames(60);
        EXPECT_NEAR(rb->velocity().x, 3, 1e-3f) << "mass " << mass;
        // Both rounds start at the origin, so the first ball must be gone at once or the second
        // would be created inside it.
        Node::DestroyImmediate(ball);
    }
}

TEST_F(PhysicsTest, ForceLastsOneStep) {
    Node* ball = MakeBall({0, 0}, 0.25f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->AddForce({60, 0});  // one step: dv = F/m * dt = 1
    E().RunFrames(10);
    // With a mass of 1 the gain is 60 / 1 / 60 = 1. A force that stayed on for all 10 frames would
    // give 10.
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
}

TEST_F(PhysicsTest, DynamicBodyMovedByCodeIsTeleportedAndKeepsItsVelocity) {
    Node* ball = MakeBall({0, 0}, 0.25f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    E().RunFrames(10);
    ball->SetPosition({5, 5, 0});
    E().Step(kDt);
    // The jump is applied before the step, which then adds one frame of motion at speed 1, hence 5
    // + kDt. Had the jump been turned into a velocity instead, x would read about 4.83 * 60 = 290
    // below, not 1.
    EXPECT_NEAR(ball->position().x, 5 + kDt, 1e-5f);
    EXPECT_NEAR(ball->position().y, 5, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, KinematicWallPushesABallAndStaysWhereItsNodeIs) {
    PhysicsWorld::Get().SetGravity({0, 0});
    Node* ball = MakeBall({0, 0}, 0.25f);
    Node* wall = MakeWall({-2, 0}, {0.2f, 2});
    AddBody(wall, BodyType::Kinematic);
    wall->AddComponent<Mover>()->velocity = {3, 0};
    // Steps one frame at a time because body and node must agree after every frame, not just at
    // the end.
    for (int i = 0; i < 60; ++i) {
        E().Step(kDt);
        // The node drives the body; the body never drags the node off its path.
        EXPECT_FLOAT_EQ(wall->position().y, 0);
        b2Vec2 p = wall->GetComponent<Rigidbody2D>()->body()->GetPosition();
        EXPECT_FLOAT_EQ(p.x, wall->position().x);
    }
    // One second at speed 3 takes the wall from -2 to 1. The clearance checked next is half the
    // wall's width plus the ball's radius, 0.1 + 0.25, less 0.02 for the slight overlap Box2D
    // allows between touching shapes.
    EXPECT_NEAR(wall->position().x, 1, 1e-4f);
    // Pushed ahead of the wall, never through it.
    EXPECT_GE(ball->position().x - wall->position().x, 0.1f + 0.25f - 0.02f);
    // The wall's face starts 1.65 from the ball and reaches it after 0.55 seconds; from then on
    // the ball must go at least about as fast as the wall.
    EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().x, 2.9f);
}

TEST_F(PhysicsTest, SpinningKinematicBarHitsABall) {
    PhysicsWorld::Get().SetGravity({0, 0});
    Node* bar = MakeWall({0, 0}, {3, 0.2f});
    AddBody(bar, BodyType::Kinematic);
    bar->AddComponent<Mover>()->degreesPerSecond = 180;
    Node* ball = MakeBall({0, 1.2f}, 0.2f);  // above the bar's right end, in its path
    // Half a second at 180 degrees a second ends at 90. The ball's centre is 1.2 from the pivot,
    // within the bar's reach of 1.5, and the bar moves there at about 3.14 * 1.2 = 3.8 units a
    // second, well above the speed of 1 asked for below.
    E().RunFrames(30);
    EXPECT_NEAR(bar->rotation(), 90, 1e-2f);
    auto* body = bar->GetComponent<Rigidbody2D>()->body();
    // The node alone could turn while its body stood still, so the body's own angle, in radians,
    // is compared too.
    EXPECT_NEAR(body->GetAngle() * kRad2Deg, 90, 1e-2f);
    // Counter-clockwise turn: the right end swings up and knocks the ball towards -x.
    EXPECT_LT(ball->GetComponent<Rigidbody2D>()->velocity().x, -1);
}

TEST_F(PhysicsTest, KinematicBodyWithStillNodeMovesByItsOwnVelocity) {
    Node* block = MakeWall({0, 0}, {1, 1});
    auto* rb = AddBody(block, BodyType::Kinematic);
    rb->SetVelocity({0, 2});
    E().RunFrames(30);
    // Nothing moves the node from code, so the body leads and the node follows: 2 units a second
    // for half a second.
    EXPECT_NEAR(block->position().y, 1, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 2, 1e-6f);
}

struct TunnelCase {
    const char* name;
    BodyType wall;
};

class FastBall : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(FastBall, ContinuousCollisionStopsItAtAThinWall) {
    PhysicsWorld::Get().SetGravity({0, 0});
    Node* wall = MakeWall({3, 0}, {0.05f, 4});
    if (GetParam().wall != BodyType::Static) {
        auto* rb = AddBody(wall, GetParam().wall, 0);
        // Heavy enough to stay nearly in place when it is dynamic: a ball of mass 1 at speed 300
        // that stuck to it would move it at 300 / 1001, about 0.3 units a second. For a kinematic
        // wall the mass is only stored, since UpdateMass acts on dynamic bodies alone.
        rb->SetMass(1000);
    }
    auto* probe = wall->AddComponent<Probe>();
    Node* ball = MakeBall({0, 0}, 0.1f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    // Needed for the dynamic wall: Box2D sweeps any dynamic body against static and kinematic
    // ones, but against other dynamic bodies only if it is a bullet.
    rb->SetContinuous(true);
    rb->SetVelocity({300, 0});  // 5 units per step: far more than the wall's width
    E().RunFrames(20);
    EXPECT_LT(ball->position().x, 3);
    // A ball that tunnelled through would give 0 enters, and one that touched the wall again after
    // bouncing would give more than 1.
    EXPECT_EQ(probe->collisionEnters, 1);
}

INSTANTIATE_TEST_SUITE_P(Walls, FastBall,
                         ::testing::Values(TunnelCase{"Static", BodyType::Static},
                                           TunnelCase{"Kinematic", BodyType::Kinematic},
                                           TunnelCase{"Dynamic", BodyType::Dynamic}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small level: balls shot into walls, each other and a spinning bar.
std::vector<float> RunLevel() {
    Engine& e = Engine::Get();
    e.Reset();
    // Static so that the scene's lambda can fill it without a capture. It is cleared on each call,
    // since the nodes it names belong to the scene of the call before.
    static std::vector<Node*> balls;
    balls.clear();
    e.scenes().Register("Level", [](Scene&) {
        MakeWall({0, -4}, {7, 0.3f});
        MakeWall({-3.5f, 0}, {0.3f, 8});
        MakeWall({3.5f, 0}, {0.3f, 8}, 5);
        Node* bar = MakeWall({0, 1}, {2.5f, 0.2f});
        AddBody(bar, BodyType::Kinematic);
        bar->AddComponent<Mover>()->degreesPerSecond = 120;
        // The balls start at x = -2, -1.1, -0.2 and 0.7 with x speeds 7, 4, 1 and -2, so they
        // close in on each other as well as on the walls.
        for (int i = 0; i < 4; ++i) {
            Node* ball = MakeBall({-2.0f + i * 0.9f, -2}, 0.2f);
            ball->GetComponent<CircleCollider2D>()->bounciness = 0.8f;
            // The bounciness is set on a collider that already exists, so Refresh is called to
            // bring it into effect.
            ball->GetComponent<CircleCollider2D>()->Refresh();
            ball->GetComponent<Rigidbody2D>()->SetVelocity({7.0f - 3 * i, 9});
            balls.push_back(ball);
        }
    });
    e.scenes().LoadSceneNow("Level");
    std::vector<float> trace;
    // Each frame adds x, y and rotation for four balls, 12 numbers, so the trace ends with 4800.
    for (int i = 0; i < 400; ++i) {
        e.Step(kDt);
        for (Node* ball : balls) {
            trace.push_back(ball->position().x);
            trace.push_back(ball->position().y);
            trace.push_back(ball->rotation());
        }
    }
    return trace;
}

TEST_F(PhysicsTest, SameSceneTwiceGivesBitIdenticalPositions) {
    std::vector<float> first = RunLevel();
    std::vector<float> second = RunLevel();
    // Must stop the test on failure, because memcmp reads first.size() floats from both traces.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The ball really bounced around rather than resting.
    EXPECT_NE(first[first.size() - 3], first[0]);
}

// Bodies follow their nodes however the node's world pose changes: by an ancestor moving
// or turning, or by the node changing parent, after it has stood still for a while.
TEST_F(PhysicsTest, StillBodiesFollowTheirNodeWhenAnAncestorMovesIt) {
    struct Case {
        const char* name;
        std::function<void(Node* parent, Node* other)> move;
        Vec2 expected;
    } cases[] = {
        {"parent moved",
         [](Node* p, Node*) {
             p->SetLocalPosition({2, 0, 0});
         },
         {3, 0}},
        {"parent turned", [](Node* p, Node*) { p->SetLocalRotation(90); }, {0, 1}},
        {"new parent",
         [](Node*, Node* o) {
             o->SetLocalPosition({0, -3, 0});
         },
         {1, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the nodes of the case before, so that the search for a static body further
        // down can find just this round's wall.
        E().scenes().LoadSceneNow("Empty");
        Node* parent = Node::Create("Parent");
        Node* other = Node::Create("Other");
        // The wall has no Rigidbody2D and the block has a kinematic one, so each case covers both
        // kinds of body. They can share a place because Box2D makes no contacts between static and
        // kinematic bodies.
        Node* wall = MakeWall({0, 0}, {0.5f, 0.5f});
        wall->SetParent(parent, false);
        wall->SetLocalPosition({1, 0, 0});
        Node* block = MakeBall({0, 0}, 0.25f, BodyType::Kinematic);
        block->SetParent(parent, false);
        block->SetLocalPosition({1, 0, 0});
        E().RunFrames(3);  // both stand still: nothing to resync
        if (std::strcmp(c.name, "new parent") == 0) {
            wall->SetParent(other, false);
            block->SetParent(other, false);
            wall->SetLocalPosition({1, 0, 0});
            block->SetLocalPosition({1, 0, 0});
        }
        // Both children sit at local (1, 0). Moving the parent by 2 puts them at (3, 0), turning
        // it by 90 degrees at (0, 1), and the other parent at (0, -3) gives (1, -3). Only the
        // parent changes here, never the children themselves.
        c.move(parent, other);
        E().RunFrames(1);
        b2Body* wallBody = nullptr;
        // No component hands out the wall's body, so it is looked up as the one static body in the
        // world.
        for (b2Body* b = PhysicsWorld::Get().world().GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_staticBody) wallBody = b;
        ASSERT_NE(wallBody, nullptr);
        EXPECT_NEAR(wallBody->GetPosition().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(wallBody->GetPosition().y, c.expected.y, 1e-4f);
        b2Body* blockBody = block->GetComponent<Rigidbody2D>()->body();
        EXPECT_NEAR(blockBody->GetPosition().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(blockBody->GetPosition().y, c.expected.y, 1e-4f);
    }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// The shortcut must give the library's answer bit for bit, at the edges of half a period too.
TEST(PhysicsMathTest, RemainderMatchesTheLibraryExactly) {
    const float periods[] = {360.0f, 2 * kPi};
    // One full turn in degrees and in radians.
    for (float y : periods) {
        const float half = 0.5f * y;
        // Ties matter most: the remainder takes the nearest whole quotient, and the even one when
        // two are equally near. For y = 360, x = 180 has quotient 0.5, taken as 0, and stays 180;
        // x = 540 has 1.5, taken as 2, and gives -180. The neighbouring floats fall clearly to one
        // side.
        const float xs[] = {0.0f,
                            -0.0f,
                            1e-30f,
                            half,
                            -half,
                            std::nextafter(half, 0.0f),
                            std::nextafter(half, y),
                            -std::nextafter(half, y),
                            y,
                            1.5f * y,
                            std::nextafter(1.5f * y, 0.0f),
                            std::nextafter(1.5f * y, 2 * y),
                            -2.5f * y,
                            3 * y,
                            -7 * y,
                            4.5f * y,
                            1234.567f,
                            -98765.4f,
                            1.0e6f * y,
                            std::nextafter(1.0e6f * y, 0.0f),
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
        for (float x : xs) {
            float want = std::remainder(x, y), got = Remainder(x, y);
            // Compared as bits because == would treat 0 and -0 as equal and would fail for NaN
            // even when both sides give it.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
                << "remainder(" << x << ", " << y << ")";
        }
        // And the angles a turning body runs through, over many turns either way.
        int wrong = 0;
        // Runs to 200000 * 0.0137 = 2740 turns each way. Mismatches are counted, so a broken
        // shortcut gives one message per period and not hundreds of thousands.
        for (int i = -200000; i <= 200000; ++i) {
            float x = i * 0.0137f * y;
            if (std::bit_cast<std::uint32_t>(Remainder(x, y)) !=
                std::bit_cast<std::uint32_t>(std::remainder(x, y)))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "period " << y;
        // Near the ties between two quotients, where a product with 1 / y may round the other way.
        for (float k = 0.5f; k < 1.0e6f; k = k * 3 + 0.5f)
            for (float x0 : {k * y, -k * y})
                for (float x : {std::nextafter(x0, 0.0f), x0, std::nextafter(x0, 2 * x0)})
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(Remainder(x, y)),
                              std::bit_cast<std::uint32_t>(std::remainder(x, y)))
                        << "remainder(" << x << ", " << y << ")";
    }
}

}  // namespace
}  // namespace physics_test
