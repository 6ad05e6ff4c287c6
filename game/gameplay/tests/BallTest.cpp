// The ball's reactions while it flies: springs, speed zones, anti-gravity zones; the
// zone's dots; the moving obstacles.
#include <cmath>

#include "GameplayTestSupport.h"

#include "game/gameplay/AntiGravity.h"
#include "game/gameplay/Balloon.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/GameComponent.h"
#include "game/gameplay/GameHelper.h"
#include "game/gameplay/MagnetTrigger.h"
#include "game/gameplay/StartBall.h"
#include "game/gameplay/VorbelLevelComponent.h"

namespace vorbel::testing {
namespace {

using engine::Node;
using engine::Vec2;

// A ball in flight under a try-play loop (springs 1.5, speed zones 1).
class BallTest : public PlayFixture {
protected:
    // Builds the smallest setting in which the ball reacts: an empty scene, a loop published
    // through GameComponent::Instance, and the ball under the loop's node. The loop is in place
    // before the ball is created, and one frame passes before the tests take hold of the ball's
    // components.
    void SetUp() override {
        PlayFixture::SetUp();
        E().scenes().Register("BallTest", [](engine::Scene&) {});
        E().scenes().LoadSceneNow("BallTest");
        Node* host = Node::Create("Host");
        host->SetLocalScale(0.01f);  // a canvas: 100 layout units per world unit
        loop = host->AddComponent<GameComponent>();
        GameComponent::Instance = loop;
        // The zone handlers react in this step; ZonesDoNothingBeforeTheShot shows that they ignore
        // the ball while aiming.
        loop->gameStep = GameStep::Start;
        ballNode = engine::TemplateLibrary::Get().Load("Prefabs/LevelItems/StartPlayer")->Instantiate(host);
        Frames(1);
        ball = ballNode->GetComponent<StartBall>();
        rb = ballNode->GetComponent<engine::Rigidbody2D>();
        rb->SetBodyType(engine::BodyType::Dynamic);  // as after the release
        // Scale 1 is the baseline that the zone tests expect to find again once the ball leaves a
        // zone.
        rb->SetGravityScale(1);
    }
    // Rotation is in degrees, counter-clockwise: 90 turns the zone's up from (0, 1) to (-1, 0). No
    // collider is added, so tests that send trigger or collision messages add their own.
    Node* Zone(const char* tag, float rotation) {
        Node* z = Node::Create(tag);
        z->SetTag(tag);
        z->SetLocalRotation(rotation);
        z->SetLocalPosition({0, 5000, 0});  // far away: only the messages sent by hand reach the ball
        return z;
    }
    // Takes the collider from the other node, which must therefore have one before this is called.
    // The contact count is zero, so the handler gets no contact points.
    engine::Collision2D Contact(Node* other) {
        engine::Collision2D c;
        c.collider = other->GetComponent<engine::Collider2D>();
        c.contactCount = 0;
        return c;
    }
    GameComponent* loop = nullptr;
    Node* ballNode = nullptr;
    StartBall* ball = nullptr;
    engine::Rigidbody2D* rb = nullptr;
};

// Sends four spring exits by hand. With the loop's factor of 1.5, the first two turn speed 2 into
// 3, and the later two leave it at 2.
TEST_F(BallTest, OnlyTheFirstTwoSpringsSpeedUp) {
    Node* spring = Zone("Spring", 0);
    spring->AddComponent<engine::BoxCollider2D>();
    Frames(1);
    auto c = Contact(spring);
    // Each exit starts from speed 2: x1.5 for the first two springs, unchanged after.
    const float expected[] = {3.0f, 3.0f, 2.0f, 2.0f};
    for (float speed : expected) {
        // Reset on each pass, so the factors do not compound and the frame's gravity leaves no
        // trace.
        rb->SetVelocity({0, 2});
        ball->OnCollisionExit2D(c);
        EXPECT_NEAR(rb->velocity().Length(), speed, 1e-4);
    }
    // Exits go on being counted after the speed-up has stopped.
    EXPECT_EQ(ball->springCount, 4);
}

TEST_F(BallTest, SpeedZoneGivesAtLeastTheFullDragSpeedAlongItsUp) {
    // Sets the full drag speed that the zone uses as its floor, so it must come before the zone
    // calls.
    ball->Shoot(11.2f);
    struct Case {
        const char* name;
        Vec2 velocity;
        float rotation;
        Vec2 expect;
    } cases[] = {
        {"slow ball gets the floor", {0, 1}, 0, {0, 11.2f}},
        {"fast ball keeps its speed", {20, 0}, 0, {0, 20}},
        {"turned zone turns the ball", {0, 1}, 90, {-11.2f, 0}},
    };
    // The direction comes from the zone and the size from the larger of ball speed and floor: a
    // ball at (20, 0) leaves at (0, 20), while speed 1 in a zone turned by 90 becomes (-11.2, 0).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rb->SetGravityScale(1);
        rb->SetVelocity(c.velocity);
        Node* zone = Zone("SpeedChange", c.rotation);
        ball->OnStartSpeedChange(zone);
        EXPECT_NEAR(rb->velocity().x, c.expect.x, 1e-3);
        EXPECT_NEAR(rb->velocity().y, c.expect.y, 1e-3);
        EXPECT_EQ(rb->gravityScale(), 0);
        // Leaving the zone has to bring gravity back, or the ball would fly on in a straight line.
        ball->OnEndSpeedChange();
        EXPECT_EQ(rb->gravityScale(), 1);
    }
}

// Gravity is switched off inside a zone and the stored force takes its place. Anti pushes up with
// 9.81 x 1.5 = 14.715, while Anti2 pushes with 9.81 along its own up, which points to -x after a
// turn of 90.
TEST_F(BallTest, AntiZonesPushAgainstGravityOrAlongTheirUp) {
    struct Case {
        const char* name;
        const char* tag;
        float rotation;
        float scale;
        Vec2 force;
    } cases[] = {
        {"Anti 1.5", "Anti", 0, 1.5f, {0, 9.81f * 1.5f}},
        {"Anti2 upright", "Anti2", 0, 1, {0, 9.81f}},
        {"Anti2 turned 90", "Anti2", 90, 1, {-9.81f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* zone = Zone(c.tag, c.rotation);
        auto* box = zone->AddComponent<engine::BoxCollider2D>();
        box->isTrigger = true;
        // Only the Anti row reads its scale, through the AntiGravity component, which must be
        // present before the ball enters.
        if (std::string(c.tag) == "Anti") zone->AddComponent<AntiGravity>()->gravityScale = c.scale;
        ball->OnTriggerEnter2D(*box);
        EXPECT_TRUE(ball->antiGravity);
        EXPECT_EQ(rb->gravityScale(), 0);
        EXPECT_NEAR(ball->antiGravityForce.x, c.force.x, 1e-4);
        EXPECT_NEAR(ball->antiGravityForce.y, c.force.y, 1e-4);
        ball->OnTriggerExit2D(*box);
        EXPECT_FALSE(ball->antiGravity);
        EXPECT_EQ(rb->gravityScale(), 1);
    }
}

TEST_F(BallTest, ZonesDoNothingBeforeTheShot) {
    // Overrides the fixture's flying step, so the entry must change neither the flag nor the
    // gravity scale.
    loop->gameStep = GameStep::Aim;
    Node* zone = Zone("Anti2", 0);
    auto* box = zone->AddComponent<engine::BoxCollider2D>();
    ball->OnTriggerEnter2D(*box);
    EXPECT_FALSE(ball->antiGravity);
    EXPECT_EQ(rb->gravityScale(), 1);
}

TEST_F(BallTest, AnAntiZoneFloatsTheBallUp) {
    // Starting from rest with gravity off, the ball can rise only through the zone force. The
    // fields are set directly, so this covers the push itself and not the trigger handling.
    rb->SetVelocity({0, 0});
    ball->antiGravity = true;
    rb->SetGravityScale(0);
    ball->antiGravityForce = {0, 9.81f * 1.5f};
    float y0 = ballNode->position().y;
    Frames(30);
    EXPECT_GT(ballNode->position().y, y0);
}

// Ten dots is the minimum, which even an empty area gets; 400 x 300 is large enough to go above
// it, with 30.
TEST(AntiGravityDots, CountGrowsWithTheArea) {
    EXPECT_EQ(AntiGravity::DotCount(100, 100), 10);
    EXPECT_EQ(AntiGravity::DotCount(400, 300), 30);
    EXPECT_EQ(AntiGravity::DotCount(0, 0), 10);
}

TEST_F(BallTest, EnemyMoveSwingsToEitherSide) {
    Node* n = Node::Create("Mover");
    auto* m = n->AddComponent<EnemyMove>();
    m->speed = {-30, 0};
    m->maxOffset = {50, 0};
    m->Init();
    float minX = 0, maxX = 0;
    bool turnedLeftFirst = false;
    // Each step moves 30 / 60 = 0.5, so 600 steps cover 300 units: enough for 50 to the left, 100
    // across to +50 and 100 back. The tolerance of 0.6 leaves room for one step past a turning
    // point.
    for (int i = 0; i < 600; ++i) {
        m->OnUpdate(1.0f / 60);
        float x = n->localPosition().x;
        if (i == 0) turnedLeftFirst = x < 0;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    EXPECT_TRUE(turnedLeftFirst);
    EXPECT_NEAR(minX, -50, 0.6);
    EXPECT_NEAR(maxX, 50, 0.6);
}

TEST_F(BallTest, EnemyUpAndDownStaysBetweenItsStartAndMaxY) {
    Node* n = Node::Create("Lift");
    n->SetLocalPosition({0, 100, 0});
    auto* lift = n->AddComponent<EnemyUpAndDown>();
    lift->speed = 60;
    lift->maxY = 1;  // world units: the node sits in world space here
    lift->Init();
    // One move is 60 / 60 = 1 unit, as large as the whole range from 100 to 101, so the limits
    // below allow one move of overshoot at either end.
    const float step = 1.0f / 60, oneMove = 60 * step;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 1200; ++i) {
        lift->OnUpdate(step);
        lo = std::min(lo, n->position().y);
        hi = std::max(hi, n->position().y);
    }
    EXPECT_GE(lo, 100 - oneMove - 1e-3f);
    EXPECT_LE(hi, 100 + 1 + oneMove + 1e-3f);
    // Without this check a lift that never moved would pass the two limits above.
    EXPECT_GT(hi, 100 + 1 - 1e-3f);
}

TEST_F(BallTest, TheMagnetPullsBalloonsWhileTheBallFlies) {
    ball->EnableMagnet();
    ASSERT_TRUE(ball->magnetObj);
    Node* magnet = ball->magnetObj.get();
    EXPECT_TRUE(magnet->activeSelf());
    Node* balloonNode =
        engine::TemplateLibrary::Get().Load("Prefabs/LevelItems/Balloon")->Instantiate(ballNode->parent());
    balloonNode->SetPosition(magnet->position() + engine::Vec3{3, 4, 0});
    // Tells whether the balloon survived the coming frame; the plain pointer could not, so this is
    // checked before balloonNode is used again.
    engine::Ref<Node> alive(balloonNode);
    Frames(1);
    ASSERT_TRUE(alive);
    ASSERT_TRUE(balloonNode->Find("Trigger"));
    auto* trigger = balloonNode->Find("Trigger")->GetComponent<engine::Collider2D>();
    auto* pull = magnet->GetComponent<MagnetTrigger>();
    ASSERT_TRUE(pull && trigger);
    // The magnet is given the collider of the balloon's Trigger child, yet the speed appears on
    // the balloon's own body. It is 10 whatever the distance, here about 5 units.
    pull->OnTriggerStay2D(*trigger);
    // 10 units per second from the balloon's area towards the magnet.
    Vec2 v = balloonNode->GetComponent<engine::Rigidbody2D>()->velocity();
    Vec2 dir = (magnet->position().xy() - trigger->node()->position().xy()).Normalized();
    EXPECT_NEAR(v.Length(), 10, 1e-3);
    EXPECT_NEAR(v.x, dir.x * 10, 1e-3);
    EXPECT_NEAR(v.y, dir.y * 10, 1e-3);
    EXPECT_TRUE(balloonNode->GetComponent<Balloon>()->hasExtraForce);
    // The extra-force flag lasts only while the balloon is in the magnet's area, so leaving must
    // clear it.
    pull->OnTriggerExit2D(*trigger);
    EXPECT_FALSE(balloonNode->GetComponent<Balloon>()->hasExtraForce);
    // Disabling hides the magnet node without destroying it, so the pointer can still be read.
    ball->DisableMagnet();
    EXPECT_FALSE(magnet->activeSelf());
}

TEST_F(BallTest, APreviewKeepsItsDotsStill) {
    Node* level = Node::Create("Level");
    level->AddComponent<VorbelLevelComponent>();
    // The zone is a direct child of the level because InitLevelList looks no deeper.
    Node* zone = engine::TemplateLibrary::Get().Load("Prefabs/LevelItems/Anti")->Instantiate(level);
    Frames(1);
    auto* anti = zone->GetComponent<AntiGravity>();
    ASSERT_EQ(anti->dots.size(), 10u);  // 200 x 200: the minimum
    // Runs after the frame in which the dots appear and before the position is noted, so any later
    // movement would show that the zone had not stopped.
    level->GetComponent<VorbelLevelComponent>()->InitLevelList();
    engine::Vec3 before = anti->dots[0]->localPosition();
    Frames(10);
    EXPECT_EQ(anti->dots[0]->localPosition(), before);
}

}  // namespace
}  // namespace vorbel::testing
