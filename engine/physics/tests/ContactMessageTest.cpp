/*
 * Checks which contact messages components receive when bodies touch or overlap: how often enter,
 * stay and exit arrive, in which step, and on which node. The tests build balls and walls with the
 * shared helpers, attach a counting component, run frames and then read the counters. Contacts are
 * worked out during steps, so the effect of a moved, disabled or rebuilt collider is read after
 * running at least one more. The destruction cases change the scene from inside a handler, and
 * afterwards read a probe only where its node is known to have survived.
 */
#include <box2d/box2d.h>

#include "PhysicsTestSupport.h"
#include "engine/scene/Template.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BallLandingOnAFloorReportsBeginWithTheFirstContactPointAndEnd) {
    Node* floor = MakeWall({0, -1}, {4, 0.5f});  // top at -0.75
    auto* floorProbe = floor->AddComponent<Probe>();
    Node* ball = MakeBall({0.5f, 0}, 0.25f);
    auto* ballProbe = ball->AddComponent<Probe>();
    auto* rb = ball->GetComponent<Rigidbody2D>();
    // The underside of the ball falls from -0.25 to -0.75. Those 0.5 units take about 0.32
    // seconds, some 19 steps, so 40 leave it at rest on the floor.
    E().RunFrames(40);

    ASSERT_EQ(ballProbe->collisionEnters, 1);
    ASSERT_EQ(floorProbe->collisionEnters, 1);
    const Collision2D& c = ballProbe->lastEnter;
    // Seen from the receiver, collider is the other party and otherCollider is its own.
    EXPECT_EQ(c.collider, floor->GetComponent<BoxCollider2D>());
    EXPECT_EQ(c.otherCollider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(c.rigidbody, nullptr);  // the floor's body is implicit
    EXPECT_EQ(c.node(), floor);
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.GetContact(0).point.x, 0.5f, 0.02f);
    EXPECT_NEAR(c.GetContact(0).point.y, -0.75f, 0.02f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-4f);  // from the floor towards the ball
    // A fall of 0.5 units ends at sqrt(2 * 9.81 * 0.5), about 3.13 units per second, just past the
    // limit of 3.
    EXPECT_LT(c.relativeVelocity.y, -3);              // the ball was falling onto it

    // The floor gets the same contact mirrored: the colliders swap places, and the normal and the
    // relative velocity change sign.
    const Collision2D& f = floorProbe->lastEnter;
    EXPECT_EQ(f.collider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(f.rigidbody, rb);
    EXPECT_NEAR(f.GetContact(0).normal.y, -1, 1e-4f);
    EXPECT_GT(f.relativeVelocity.y, 3);

    EXPECT_EQ(ballProbe->collisionExits, 0);
    // Without gravity the ball keeps rising at 3 units per second, 0.25 units in 5 steps, and
    // cannot fall back for a second Enter.
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 3});
    E().RunFrames(5);
    EXPECT_EQ(ballProbe->collisionExits, 1);
    EXPECT_EQ(floorProbe->collisionExits, 1);
    EXPECT_EQ(ballProbe->collisionEnters, 1);
}

TEST_F(PhysicsTest, MessagesReachTheColliderNodeAndItsBodyNode) {
    MakeWall({0, -1}, {4, 0.5f});
    Node* ball = Node::Create("Ball");
    AddBody(ball, BodyType::Dynamic);
    // The collider sits on a child, so the node with the shape and the node with the body differ
    // and each must be told once.
    Node* shape = Node::Create("Shape", ball);
    shape->AddComponent<CircleCollider2D>()->radius = 0.25f;
    shape->GetComponent<CircleCollider2D>()->Refresh();
    auto* onBody = ball->AddComponent<Probe>();
    auto* onShape = shape->AddComponent<Probe>();
    // The rest depends on this: a circle that had not joined its parent's body would not fall with
    // it.
    EXPECT_EQ(shape->GetComponent<CircleCollider2D>()->attachedRigidbody(),
              ball->GetComponent<Rigidbody2D>());
    E().RunFrames(40);
    EXPECT_EQ(onBody->collisionEnters, 1);
    EXPECT_EQ(onShape->collisionEnters, 1);
}

TEST_F(PhysicsTest, ConcavePolygonTouchingWithTwoPiecesIsOnePair) {
    // A "U" resting on a floor touches it with both legs: one Enter, not two.
    MakeWall({0, -1}, {6, 0.5f});
    Node* cup = Node::Create("Cup");
    cup->AddComponent<PolygonCollider2D>()->points = {{-1, 0},      {1, 0},        {1, 1},     {0.6f, 1},
                                                      {0.6f, 0.3f}, {-0.6f, 0.3f}, {-0.6f, 1}, {-1, 1}};
    cup->GetComponent<PolygonCollider2D>()->Refresh();
    // With rotation frozen the cup stays level on the floor for the whole run, so neither count
    // can come from rocking. The counts must not depend on how many convex pieces the polygon was
    // split into.
    AddBody(cup, BodyType::Dynamic)->SetFreezeRotation(true);
    auto* probe = cup->AddComponent<Probe>();
    E().RunFrames(60);
    EXPECT_EQ(probe->collisionEnters, 1);
    EXPECT_EQ(probe->collisionExits, 0);
}

// One row of the crossing test. Whichever side is the trigger and whatever moves the ball, the
// same sequence of messages is expected.
struct TriggerCase {
    // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
    // digits or underscores.
    const char* name;
    BodyType ball;  // a kinematic ball is moved by its node
    BodyType zone;
    bool ballIsTrigger;  // the trigger is the moving ball, the zone is solid
};

class TriggerCrossing : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerCrossing, EnterStayEveryStepExit) {
    const TriggerCase& param = GetParam();
    // Without gravity the dynamic ball stays on the line y = 0 and keeps its speed, so its path
    // matches the kinematic one.
    PhysicsWorld::Get().SetGravity({0, 0});
    Node* zone = MakeWall({0, 0}, {1, 1});
    // A static zone gets no rigid body and stays on the implicit one that MakeWall relies on.
    if (param.zone != BodyType::Static) AddBody(zone, param.zone);
    // Exactly one of the two is a trigger. With two solid colliders the dynamic ball would bounce
    // off instead of passing.
    zone->GetComponent<BoxCollider2D>()->isTrigger = !param.ballIsTrigger;
    zone->GetComponent<BoxCollider2D>()->Refresh();
    auto* zoneProbe = zone->AddComponent<Probe>();
    Node* ball = MakeBall({-2, 0}, 0.25f, param.ball);
    ball->GetComponent<CircleCollider2D>()->isTrigger = param.ballIsTrigger;
    ball->GetComponent<CircleCollider2D>()->Refresh();
    auto* ballProbe = ball->AddComponent<Probe>();
    // A kinematic ball is driven by setting its node's position every step, a dynamic one by its
    // velocity. Both cover 6 / 60 = 0.1 units per step.
    if (param.ball == BodyType::Kinematic)
        ball->AddComponent<Mover>()->velocity = {6, 0};
    else
        ball->GetComponent<Rigidbody2D>()->SetVelocity({6, 0});
    E().RunFrames(60);  // from x = -2 to +4, through the zone

    for (Probe* p : {zoneProbe, ballProbe}) {
        EXPECT_EQ(p->triggerEnters, 1);
        EXPECT_EQ(p->triggerExits, 1);
        // Overlapping for 1.5 units at 0.1 per step: 15 steps, Stay on all but the first.
        long long overlapping = p->exitFrame - p->enterFrame;
        // Half the zone, 0.5, plus the radius 0.25 gives an overlap while the ball's centre is
        // between -0.75 and 0.75. The tolerance of one step covers an edge that is reached between
        // two steps.
        EXPECT_NEAR(static_cast<double>(overlapping), 15, 1);
        // Compared with the measured span and not with 15, so it stays exact even when the overlap
        // lasts one step more or less.
        EXPECT_EQ(p->triggerStays, overlapping - 1);
        EXPECT_EQ(p->collisionEnters, 0);
    }
    EXPECT_NEAR(ball->position().x, 4, 1e-3f);  // triggers do not stop anything
    EXPECT_NEAR(zone->position().x, 0, 1e-6f);
}

// Box2D makes contacts only when at least one of the two bodies is dynamic. That holds for the
// first row alone, so in the others the overlap has to be found by other means.
INSTANTIATE_TEST_SUITE_P(Bodies, TriggerCrossing,
                         ::testing::Values(TriggerCase{"Dynamic", BodyType::Dynamic, BodyType::Static, false},
                                           TriggerCase{"Kinematic", BodyType::Kinematic, BodyType::Static,
                                                       false},
                                           TriggerCase{"KinematicTriggerThroughAWall", BodyType::Kinematic,
                                                       BodyType::Static, true},
                                           TriggerCase{"KinematicThroughAKinematicZone", BodyType::Kinematic,
                                                       BodyType::Kinematic, false},
                                           TriggerCase{"KinematicTriggerThroughAKinematicBlock",
                                                       BodyType::Kinematic, BodyType::Kinematic, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Still zones among kinematic blocks, few or many: a zone touching only the far end of a
// long bar, one around a small block, one next to a block that does not reach it.
class StillZonesAmongKinematicBlocks : public PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(StillZonesAmongKinematicBlocks, OnlyOverlapsTrigger) {
    PhysicsWorld::Get().SetGravity({0, 0});
    auto block = [](Vec2 pos, Vec2 size) {
        Node* n = MakeWall(pos, size);
        AddBody(n, BodyType::Kinematic);
        return n;
    };
    auto zone = [](Vec2 pos, float size) {
        Node* n = MakeWall(pos, {size, size});
        n->GetComponent<BoxCollider2D>()->isTrigger = true;
        n->GetComponent<BoxCollider2D>()->Refresh();
        return n->AddComponent<Probe>();
    };
    // The extra blocks stand in a row at y = 8, from x = -40 to 59 when there are 100. The zones
    // reach no higher than y = 3.5, so this raises the number of blocks without adding an overlap.
    for (int i = 0; i < GetParam(); ++i) block({-40.0f + i, 8}, {0.5f, 0.5f});
    block({0, 0}, {20, 0.2f});  // from x = -10 to 10
    block({0, 3}, {0.4f, 0.4f});
    block({5.8f, 3}, {0.5f, 0.5f});  // left edge at 5.55, the zone ends at 5.5
    // Spans x = 9.5 to 10.1 and so meets only the last half unit of the bar, whose centre is 9.8
    // units away. A search around block centres would miss it.
    Probe* barEnd = zone({9.8f, 0}, 0.6f);
    Probe* around = zone({0, 3}, 1);
    Probe* beside = zone({5, 3}, 1);
    E().RunFrames(3);
    EXPECT_EQ(barEnd->triggerEnters, 1);
    EXPECT_EQ(around->triggerEnters, 1);
    // Three frames give one Enter and then a Stay in each of the other two.
    EXPECT_EQ(around->triggerStays, 2);
    EXPECT_EQ(beside->triggerEnters, 0);
}

// With and without the extra blocks the outcome must be the same.
INSTANTIATE_TEST_SUITE_P(Blocks, StillZonesAmongKinematicBlocks, ::testing::Values(0, 100));

// Still zones are found again after they change: a zone moved onto a kinematic block, one
// moved off it, one whose block was switched off, one made after the first steps, and one
// a block jumps onto from afar.
TEST_F(PhysicsTest, StillZonesThatMoveComeOrGoAreFoundAgain) {
    PhysicsWorld::Get().SetGravity({0, 0});
    Node* blocks[4];
    // The blocks stand at x = 0, 10, 20 and 30, far enough apart that each zone below can meet one
    // block at most.
    for (int i = 0; i < 4; ++i) AddBody(blocks[i] = MakeWall({10.0f * i, 0}, {1, 1}), BodyType::Kinematic);
    auto zone = [](Vec2 pos) {
        Node* n = MakeWall(pos, {1, 1});
        n->GetComponent<BoxCollider2D>()->isTrigger = true;
        n->GetComponent<BoxCollider2D>()->Refresh();
        return n->AddComponent<Probe>();
    };
    Probe* movedOn = zone({0, 5});
    Probe* movedOff = zone({10, 0});
    Probe* blockOff = zone({20, 0});
    Probe* jumpedOnto = zone({60, 0});
    E().RunFrames(2);
    EXPECT_EQ(movedOn->triggerEnters, 0);
    EXPECT_EQ(movedOff->triggerEnters, 1);
    EXPECT_EQ(blockOff->triggerEnters, 1);
    // Half a unit of offset still leaves the unit boxes overlapping by 0.5, so this counts as a
    // real overlap and not as touching edges.
    movedOn->node()->SetPosition({0, 0.5f, 0});
    movedOff->node()->SetPosition({10, -5, 0});
    // Here the zone itself does not change, yet it must still learn that its partner is gone.
    blocks[2]->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // The block covers 30 units in one go, so the zone at its goal was nowhere near it in the step
    // before.
    blocks[3]->SetPosition({60, 0.5f, 0});
    // Its upper edge also meets the zone moved to y = 0.5, but both are on static bodies and do
    // not trigger each other, so the one Enter expected comes from the block.
    Probe* late = zone({0, -0.5f});
    E().RunFrames(2);
    EXPECT_EQ(movedOn->triggerEnters, 1);
    EXPECT_EQ(movedOff->triggerExits, 1);
    EXPECT_EQ(blockOff->triggerExits, 1);
    EXPECT_EQ(late->triggerEnters, 1);
    EXPECT_EQ(jumpedOnto->triggerEnters, 1);
    blocks[3]->SetPosition({30, 0, 0});  // and back
    E().RunFrames(2);
    EXPECT_EQ(jumpedOnto->triggerExits, 1);
}

TEST_F(PhysicsTest, ATriggerMadeSolidStopsTriggering) {
    Node* zone = MakeWall({0, 0}, {2, 2});
    auto* box = zone->GetComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->Refresh();
    auto* probe = zone->AddComponent<Probe>();
    Node* block = MakeBall({0, 0}, 0.25f, BodyType::Kinematic);
    // Two frames give the Enter and a single Stay, the same totals that are expected at the end.
    E().RunFrames(2);
    EXPECT_EQ(probe->triggerEnters, 1);
    box->isTrigger = false;
    box->Refresh();
    // The block remains deep inside the zone, so the silence that follows comes from the box being
    // solid and not from the two moving apart.
    block->SetPosition({0.1f, 0, 0});
    E().RunFrames(3);
    // The pair ended with the old fixture; a solid zone and a kinematic block never pair.
    EXPECT_EQ(probe->triggerEnters, 1);
    EXPECT_EQ(probe->triggerStays, 1);
    EXPECT_EQ(probe->collisionEnters, 0);
}

// Handlers written in the ways game components write them: each must still be called
// once contacts skip the components that have none.
class PublicHandler : public Component {
public:
    int calls = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++calls; }
};
// Code outside the class cannot name this override, but a virtual call made through the base still
// reaches it.
class PrivateHandler : public Component {
public:
    int calls = 0;

private:
    void OnTriggerEnter2D(Collider2D&) override { ++calls; }
};
// Declares no handler of its own; the inherited one has to count for it.
class InheritedHandler : public PublicHandler {};
// Handles Stay but not Enter, so a pair must be followed from its first step even though nobody
// listens to its beginning.
class StayOnly : public Component {
public:
    int calls = 0;
    void OnTriggerStay2D(Collider2D&) override { ++calls; }
};

// The mask says which messages a type overrides and is checked while compiling. A missing bit
// would make contacts pass over the component, and its handler would silently stay uncalled.
static_assert(ContactMessagesHandledBy<Component>() == 0);
static_assert(ContactMessagesHandledBy<BoxCollider2D>() == 0);
static_assert(ContactMessagesHandledBy<PrivateHandler>() == kTriggerEnterMessage);
static_assert(ContactMessagesHandledBy<InheritedHandler>() == kTriggerEnterMessage);
static_assert(ContactMessagesHandledBy<StayOnly>() == kTriggerStayMessage);

// Puts a ball at rest inside a trigger zone and returns how often the handler was called in three
// frames. The handler sits either on the node with the body or on the child with the collider, and
// its type may or may not be known to the registry.
template <class T>
int EntersReceived(bool registered, bool onBodyNode) {
    // The type's name is part of the key, which keeps the entries of the different handler types
    // apart.
    if (registered) ComponentRegistry::Get().Register<T>(std::string("ContactTest") + typeid(T).name());
    // Starts from an empty scene, since a zone left at the same place by an earlier call would
    // trigger the handler too.
    Engine::Get().scenes().LoadSceneNow("Empty");
    PhysicsWorld::Get().SetGravity({0, 0});
    Node* zone = MakeWall({0, 0}, {1, 1});
    zone->GetComponent<BoxCollider2D>()->isTrigger = true;
    zone->GetComponent<BoxCollider2D>()->Refresh();
    Node* ball = Node::Create("Ball");
    ball->SetPosition({0, 0, 0});
    AddBody(ball, BodyType::Dynamic);
    Node* shape = Node::Create("Shape", ball);
    shape->AddComponent<CircleCollider2D>()->radius = 0.25f;
    T* handler = (onBodyNode ? ball : shape)->AddComponent<T>();
    Engine::Get().RunFrames(3);
    return handler->calls;
}

TEST_F(PhysicsTest, EveryKindOfHandlerIsCalledOnItsNodeAndOnItsBodyNode) {
    // The unregistered cases have to run first: nothing here takes a registration back, so in the
    // other order both passes would see registered types.
    for (bool registered : {false, true}) {
        for (bool onBody : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "registered " << registered << ", on the body node " << onBody);
            EXPECT_EQ(EntersReceived<PublicHandler>(registered, onBody), 1);
            EXPECT_EQ(EntersReceived<PrivateHandler>(registered, onBody), 1);
            EXPECT_EQ(EntersReceived<InheritedHandler>(registered, onBody), 1);
            EXPECT_EQ(EntersReceived<StayOnly>(registered, onBody), 2);  // steps 2 and 3
        }
    }
}

TEST_F(PhysicsTest, StaticBodiesDoNotTriggerEachOther) {
    Node* zone = MakeWall({0, 0}, {1, 1});
    zone->GetComponent<BoxCollider2D>()->isTrigger = true;
    zone->GetComponent<BoxCollider2D>()->Refresh();
    auto* probe = zone->AddComponent<Probe>();
    // This ball has a rigid body of static type while the zone uses an implicit one. They overlap
    // completely, but neither is of a kind that moves, so no pair is made.
    MakeBall({0, 0}, 0.25f, BodyType::Static);
    E().RunFrames(3);
    EXPECT_EQ(probe->triggerEnters, 0);
}

TEST_F(PhysicsTest, DisabledColliderGetsItsExitAfterTheNextStep) {
    Node* zone = MakeWall({0, 0}, {2, 2});
    auto* box = zone->GetComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->Refresh();
    Node* ball = MakeBall({0, 0}, 0.25f);
    // Keeps the ball inside the zone, so that an exit can only come from what is done to the box.
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* probe = ball->AddComponent<Probe>();
    E().RunFrames(3);
    ASSERT_EQ(probe->triggerEnters, 1);
    box->Refresh();  // a rebuild is not an exit
    E().RunFrames(2);
    EXPECT_EQ(probe->triggerExits, 0);
    EXPECT_EQ(probe->triggerEnters, 1);
    box->SetEnabled(false);
    // One step after the switch is enough for the exit to be delivered.
    E().Step(kDt);
    EXPECT_EQ(probe->triggerExits, 1);
}

// What a handler does when its contact begins.
enum class Reaction { DestroyOtherNow, DestroySelfNow, DestroySelfLater, DestroyBothNow, ResetEngine };

// One row of the destruction test: what the first probe does, and whether the floor is a trigger,
// which decides if this happens inside a collision handler or a trigger handler.
struct DestroyCase {
    const char* name;
    Reaction reaction;
    bool trigger;
};

class DestroyInHandler : public PhysicsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInHandler, DeliveryGoesOnSafely) {
    const DestroyCase& param = GetParam();
    // Two balls fall onto one floor in the same step: messages for both are queued
    // before the first handler runs.
    Node* floor = MakeWall({0, -1}, {6, 0.5f});
    if (param.trigger) {
        floor->GetComponent<BoxCollider2D>()->isTrigger = true;
        floor->GetComponent<BoxCollider2D>()->Refresh();
    }
    Node* left = MakeBall({-1, 0}, 0.25f);
    Node* right = MakeBall({1, 0}, 0.25f);
    // A Ref tests false once its node has been destroyed, so the checks below can ask whether the
    // floor is alive without touching a dead pointer.
    Ref<Node> floorRef(floor), leftRef(left), rightRef(right);
    auto* first = floor->AddComponent<Probe>();
    // Being later on the same node, it still has its messages ahead of it when the first probe
    // reacts.
    auto* second = floor->AddComponent<Probe>();  // after the first on the same node
    auto* leftProbe = left->AddComponent<Probe>();
    first->onEnter = [&, param](Probe& self) {
        switch (param.reaction) {
            case Reaction::DestroyOtherNow:
                Node::DestroyImmediate(leftRef.get());
                Node::DestroyImmediate(rightRef.get());
                break;
            case Reaction::DestroySelfNow:
                Node::DestroyImmediate(self.node());
                break;
            case Reaction::DestroySelfLater:
                Node::Destroy(self.node());
                break;
            case Reaction::DestroyBothNow:
                Node::DestroyImmediate(leftRef.get());
                Node::DestroyImmediate(self.node());
                break;
            case Reaction::ResetEngine:
                Engine::Get().Reset();
                break;
        }
    };
    E().RunFrames(40);
    // Deferred destruction lets the messages already queued go out first, so the left ball still
    // hears of its landing although the floor is gone by the end. Its probe can be read because
    // this reaction leaves the balls alone.
    if (param.reaction == Reaction::DestroySelfLater) {
        EXPECT_FALSE(floorRef);
        EXPECT_EQ(leftProbe->collisionEnters + leftProbe->triggerEnters, 1);
    }
    if (param.reaction == Reaction::DestroyOtherNow) {
        EXPECT_TRUE(floorRef);
        // The first Enter kills both balls, so the message about the other ball is dropped as well
        // and the count stays at one.
        EXPECT_EQ(first->collisionEnters + first->triggerEnters, 1);
        EXPECT_EQ(second->collisionEnters + second->triggerEnters, 0);  // its sender died first
    }
    // The world carries on: a fresh ball still lands.
    if (!Engine::Get().scenes().active()) Engine::Get().scenes().LoadSceneNow("Empty");
    // The new floor spans x = 17 to 23 while the old one ends at x = 3, so whatever survived the
    // reaction cannot touch the fresh ball.
    MakeWall({20, -1}, {6, 0.5f});
    Node* ball = MakeBall({20, 0}, 0.25f);
    auto* probe = ball->AddComponent<Probe>();
    E().RunFrames(40);
    EXPECT_EQ(probe->collisionEnters, 1);
}

INSTANTIATE_TEST_SUITE_P(Reactions, DestroyInHandler,
                         ::testing::Values(DestroyCase{"OtherNow", Reaction::DestroyOtherNow, false},
                                           DestroyCase{"SelfNow", Reaction::DestroySelfNow, false},
                                           DestroyCase{"SelfLater", Reaction::DestroySelfLater, false},
                                           DestroyCase{"BothNow", Reaction::DestroyBothNow, false},
                                           DestroyCase{"Reset", Reaction::ResetEngine, false},
                                           DestroyCase{"TriggerOtherNow", Reaction::DestroyOtherNow, true},
                                           DestroyCase{"TriggerBothNow", Reaction::DestroyBothNow, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ResetRemovesEveryBody) {
    MakeWall({0, -1}, {6, 0.5f});
    Node* ball = MakeBall({0, 0}, 0.25f);
    Node* child = Node::Create("Child", ball);
    child->AddComponent<CircleCollider2D>()->isTrigger = true;
    E().RunFrames(10);
    // The child's circle has no rigid body of its own and joins the ball's, so the two bodies are
    // that one and the floor's implicit one.
    EXPECT_EQ(PhysicsWorld::Get().world().GetBodyCount(), 2);
    E().Reset();
    EXPECT_EQ(PhysicsWorld::Get().world().GetBodyCount(), 0);
    E().RunFrames(3);  // stepping an empty world after the reset is fine
}

}  // namespace
}  // namespace physics_test
