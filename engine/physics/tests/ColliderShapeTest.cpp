/*
 * Drives the 2D collider components through JSON templates and directly built nodes, then checks
 * the outcome on the Box2D body or with OverlapPoint at points just inside and just outside an
 * expected edge. A change to a node's size, scale or rotation is followed by one physics step
 * before the shape is probed again, while points assigned to a polygon are followed by Refresh.
 * The fixture registers the physics components before each test, ahead of any template that names
 * them.
 */
#include <box2d/box2d.h>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"

namespace physics_test {
namespace {

class ColliderShapes : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterPhysicsComponents();
    }
    // Null means that the text gave no template, so callers assert on the node before using it. A
    // bad field value alone does not lead to null: the test of bad values still gets its node.
    Node* Build(const char* path, const char* json) {
        const Template* t = TemplateLibrary::Get().AddFromText(path, json);
        return t ? t->Instantiate() : nullptr;
    }
};

TEST_F(ColliderShapes, TemplateFieldsReachTheBody) {
    Node* n = Build("Test/Body", R"({
      "name": "Body", "pos": [1, 2], "rot": 30,
      "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0.5, "mass": 3,
         "linearDrag": 0.2, "freezeRotation": true, "continuous": true, "simulated": true},
        {"type": "CircleCollider2D", "radius": 0.4, "isTrigger": true, "offset": [0.1, 0],
         "friction": 0.7, "bounciness": 0.3, "density": 2}
      ]})");
    ASSERT_NE(n, nullptr);
    auto* rb = n->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
    EXPECT_EQ(rb->body()->GetType(), b2_kinematicBody);
    EXPECT_FLOAT_EQ(rb->body()->GetGravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    // The template's continuous flag arrives as Box2D's bullet flag.
    EXPECT_TRUE(rb->body()->IsBullet());
    EXPECT_TRUE(rb->body()->IsFixedRotation());
    EXPECT_NEAR(rb->body()->GetPosition().x, 1, 1e-5f);
    // Box2D holds the angle in radians while the template gives 30 degrees, so it is converted
    // before comparing.
    EXPECT_NEAR(rb->body()->GetAngle() * kRad2Deg, 30, 1e-3f);
    const b2Fixture* f = rb->body()->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsSensor());
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.7f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.3f);
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.4f);
}

TEST_F(ColliderShapes, BadTemplateValuesAreReportedNotApplied) {
    // Has to exist before Build, because the complaints are logged while the template is loaded
    // and instantiated.
    LogCapture log;
    // Each value breaks a different rule: an unknown body type, a negative mass, a box of zero
    // width, a polygon whose edges (0,0)-(3,3) and (3,0)-(0,1) cross at (0.75, 0.75), and a child
    // polygon with its three points on one line.
    Node* n = Build("Test/Bad", R"({
      "name": "Bad",
      "components": [
        {"type": "Rigidbody2D", "bodyType": "Flying", "mass": -1},
        {"type": "BoxCollider2D", "size": [0, 1]},
        {"type": "PolygonCollider2D", "points": [[0, 0], [3, 3], [3, 0], [0, 1]]}
      ],
      "children": [{"name": "Flat", "components": [
        {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [2, 0]]}]}]})");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(log.Contains("Rigidbody2D.bodyType"));
    EXPECT_TRUE(log.Contains("Rigidbody2D.mass"));
    EXPECT_TRUE(log.Contains("BoxCollider2D on \"Bad\""));
    EXPECT_TRUE(log.Contains("crosses itself"));
    EXPECT_TRUE(log.Contains("no area"));
    // The refused values leave a dynamic body with a mass of 1.
    EXPECT_EQ(n->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Dynamic);
    EXPECT_FLOAT_EQ(n->GetComponent<Rigidbody2D>()->mass(), 1);
    E().RunFrames(5);  // a body without usable shapes still simulates
}

TEST_F(ColliderShapes, AutoSizedBoxCoversTheNodeRectangleAndFollowsItsSize) {
    Node* canvas = Build("Test/Canvas", R"({
      "name": "Canvas", "scale": [0.01, 0.01], "size": [720, 1280],
      "children": [{"name": "Zone", "pos": [100, 0], "size": [200, 100], "pivot": [0, 0.5],
                    "components": [{"type": "BoxCollider2D", "autoSize": true}]}]})");
    ASSERT_NE(canvas, nullptr);
    Node* zone = canvas->Find("Zone");
    auto* box = zone->GetComponent<BoxCollider2D>();
    // Pivot at the left edge: the box spans x 100..300 layout units = 1..3 world units.
    EXPECT_TRUE(box->OverlapPoint({1.05f, 0}));
    // The pivot lies halfway up the 100 unit height, so the box reaches 0.5 world units up and
    // down: 0.45 is inside, 0.55 below is not.
    EXPECT_TRUE(box->OverlapPoint({2.95f, 0.45f}));
    EXPECT_FALSE(box->OverlapPoint({0.95f, 0}));
    EXPECT_FALSE(box->OverlapPoint({2, 0.55f}));
    // The pivot holds the left edge in place, so the right edge moves to (100 + 400) * 0.01 = 5
    // and takes in 4.9, which was outside before.
    zone->SetSize({400, 100});
    E().Step(kDt);
    EXPECT_TRUE(box->OverlapPoint({4.9f, 0}));
}

TEST_F(ColliderShapes, CollidersScaleWithTheNodeWorldScale) {
    Node* parent = Node::Create("Parent");
    parent->SetLocalScale({2, 2, 1});
    Node* n = Node::Create("Circle", parent);
    n->SetLocalScale({1.5f, 0.5f, 1});  // lossy scale (3, 1): the radius takes the larger
    auto* circle = n->AddComponent<CircleCollider2D>();
    // The two points straddle 1.5, the larger scale 3 times the circle's initial radius of 0.5.
    EXPECT_TRUE(circle->OverlapPoint({1.45f, 0}));
    EXPECT_FALSE(circle->OverlapPoint({1.55f, 0}));
    parent->SetLocalScale({1, 1, 1});
    E().Step(kDt);  // picked up without a Refresh
    // With the parent back at 1 the larger scale is 1.5, so the radius is 0.75.
    EXPECT_FALSE(circle->OverlapPoint({1.0f, 0}));
    EXPECT_TRUE(circle->OverlapPoint({0.7f, 0}));
}

// Under a parent stretched along one axis, a turn changes the node's scale along the
// world axes: the box is rebuilt, and still covers the stretched square.
TEST_F(ColliderShapes, ATurnUnderAStretchedParentRebuildsTheShape) {
    Node* parent = Node::Create("Parent");
    parent->SetLocalScale({2, 1, 1});
    Node* n = Node::Create("Box", parent);
    auto* box = n->AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    EXPECT_TRUE(box->OverlapPoint({0.9f, 0}));
    EXPECT_FALSE(box->OverlapPoint({0, 0.9f}));
    // The quarter turn lays the node's local y axis along the stretched world x, so its scale goes
    // from (2, 1) to (1, 2). A shape kept from before would now reach 0.9 along y instead of x.
    n->SetLocalRotation(90);
    E().Step(kDt);
    EXPECT_TRUE(box->OverlapPoint({0.9f, 0}));
    EXPECT_FALSE(box->OverlapPoint({0, 0.9f}));
}

TEST_F(ColliderShapes, ShapeShrunkToNothingIsReportedOnceAndComesBack) {
    Node* n = Node::Create("Popping");
    auto* box = n->AddComponent<BoxCollider2D>();
    LogCapture log;
    for (float s : {0.0f, 0.001f, 0.002f, 0.5f}) {
        n->SetLocalScale(s);
        E().Step(kDt);
    }
    size_t first = log.Text().find("too small");
    ASSERT_NE(first, std::string::npos);
    // The search resumes one character after the first hit, so a second message from any later
    // scale would be found.
    EXPECT_EQ(log.Text().find("too small", first + 1), std::string::npos);
    EXPECT_TRUE(box->OverlapPoint({0.2f, 0.2f}));
}

TEST_F(ColliderShapes, ConcavePolygonKeepsItsNotchOpen) {
    Node* n = Node::Create("U");
    n->SetRotation(90);
    auto* poly = n->AddComponent<PolygonCollider2D>();
    // Clockwise "U": the split must handle either winding.
    poly->points = {{-1, 1}, {-0.6f, 1}, {-0.6f, 0.3f}, {0.6f, 0.3f}, {0.6f, 1}, {1, 1}, {1, 0}, {-1, 0}};
    poly->Refresh();
    // Rotated by 90 degrees: local (x, y) lands at world (-y, x).
    EXPECT_TRUE(poly->OverlapPoint({-0.1f, 0}));     // the base
    // World (-0.9, 0.8) is local (0.8, 0.9), in the leg between x = 0.6 and 1.
    EXPECT_TRUE(poly->OverlapPoint({-0.9f, 0.8f}));  // a leg
    // This is local (0, 0.6), above the base that ends at 0.3. A convex hull around all the points
    // would cover it.
    EXPECT_FALSE(poly->OverlapPoint({-0.6f, 0}));    // inside the notch
}

TEST_F(ColliderShapes, CollidersMoveToTheNextBodyWhenTheirsGoes) {
    Node* outer = Node::Create("Outer");
    auto* outerBody = AddBody(outer, BodyType::Kinematic);
    Node* inner = Node::Create("Inner", outer);
    auto* innerBody = AddBody(inner, BodyType::Dynamic);
    Node* shape = Node::Create("Shape", inner);
    shape->SetPosition({1, 0, 0});
    auto* circle = shape->AddComponent<CircleCollider2D>();
    EXPECT_EQ(circle->attachedRigidbody(), innerBody);
    // The circle passes to the next enabled body above it and keeps its place in the world, so a
    // point 0.2 from its centre at x = 1 still hits.
    innerBody->SetEnabled(false);
    EXPECT_EQ(circle->attachedRigidbody(), outerBody);
    EXPECT_TRUE(circle->OverlapPoint({1.2f, 0}));
    inner->RemoveComponent(innerBody);
    outer->RemoveComponent(outerBody);
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);  // an implicit static body now
    EXPECT_TRUE(circle->OverlapPoint({1.2f, 0}));
    // Both rigid bodies are gone, so the one body left is the implicit one that carries the
    // circle.
    EXPECT_EQ(PhysicsWorld::Get().world().GetBodyCount(), 1);
    // The implicit body follows its node when code moves it.
    shape->SetPosition({3, 0, 0});
    E().Step(kDt);
    EXPECT_TRUE(circle->OverlapPoint({3.2f, 0}));
}

}  // namespace
}  // namespace physics_test
