/*
 * Checks the arithmetic of node transforms and the life of nodes in scenes, against numbers worked
 * out by hand. The transform tests build small trees, read a world value, change a node and read
 * again, because world values are kept between reads and a missed refresh shows only on the second
 * read. The scene tests register a scene, ask for it and then step the engine, since a requested
 * load takes effect only when a frame runs. The fixture's tests share the one engine, which is
 * reset around each of them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "TestSupport.h"
#include "engine/scene/Node.h"

using namespace engine;

class SceneGraphTest : public EngineTest {};

// Compares with an absolute tolerance of 1e-4, enough for the rounding of composed float matrices
// at the small coordinates used here.
static void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A node turned by a quarter turn is turned exactly: its matrix has zeros where it should
// (+0, not -0 or a rounding left over), and other angles are within a unit in the last place.
TEST(AffineTest, SineAndCosineOfDegreesAreExactAtQuarterTurns) {
    struct Case {
        float degrees, sine, cosine;
    };
    // The angles cover negative ones and whole extra turns: 450 is 360 + 90, and 3.6e6 is 10000
    // turns, which a float holds exactly.
    const Case quarters[] = {{0, 0, 1},    {90, 1, 0},     {180, 0, -1},      {270, -1, 0},
                             {-90, -1, 0}, {-180, 0, -1},  {360, 0, 1},       {450, 1, 0},
                             {-720, 0, 1}, {3.6e6f, 0, 1}, {-0.0f, -0.0f, 1}, {1.0e-30f, 0, 1}};
    for (const Case& c : quarters) {
        float s, co;
        SinCosDegrees(c.degrees, s, co);
        // Bits are compared because +0 == -0 holds for floats, so a plain comparison would let a
        // wrong zero sign pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(co), std::bit_cast<std::uint32_t>(c.cosine)) << c.degrees;
        if (c.degrees == 1.0e-30f) continue;  // its sine is tiny, not zero
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s), std::bit_cast<std::uint32_t>(c.sine)) << c.degrees;
    }
    auto ulps = [](float a, float b) {
        auto key = [](float f) {
            const std::int32_t i = std::bit_cast<std::int32_t>(f);
            // Lays the floats out on one integer line where neighbours differ by 1. Negative
            // floats count downwards from zero: -0 has the bits of INT32_MIN and gives 0, as +0
            // does, and the smallest negative denormal gives -1. The 64-bit type keeps the
            // difference of two keys from overflowing.
            return i < 0 ? static_cast<std::int64_t>(INT32_MIN) - i : static_cast<std::int64_t>(i);
        };
        return std::llabs(key(a) - key(b));
    };
    int off = 0;
    for (int i = -200000; i <= 200000; ++i) {
        const float deg = i * 0.00731f;  // over four turns either way
        float s, co;
        SinCosDegrees(deg, s, co);
        const double r = static_cast<double>(deg) * (3.14159265358979323846 / 180);
        const float ws = static_cast<float>(std::sin(r)), wc = static_cast<float>(std::cos(r));
        EXPECT_LE(ulps(s, ws), 1) << deg;
        EXPECT_LE(ulps(co, wc), 1) << deg;
        // Adds 1 for an angle whose sine or cosine differs at all. Fewer than 400 of the 400001
        // angles may do so, about one in a thousand.
        off += ulps(s, ws) + ulps(co, wc) > 0;
    }
    EXPECT_LT(off, 400) << "nearly every angle rounds as the double library's does";
    const Affine turned = Affine::TRS({0, 0}, 90, {2, 3});
    // Scale acts before rotation: (1, 0) becomes (2, 0) and turns to (0, 2), while (0, 1) becomes
    // (0, 3) and turns to (-3, 0). Exact equality holds only because the quarter turn leaves no
    // rounding.
    EXPECT_EQ(turned.Apply({1, 0}), Vec2(0, 2));
    EXPECT_EQ(turned.Apply({0, 1}), Vec2(-3, 0));
}

TEST_F(SceneGraphTest, WorldTransformComposesAndInverts) {
    Node* canvas = Node::Create("Canvas");
    canvas->SetLocalScale(0.01f);
    Node* area = Node::Create("Area", canvas);
    area->SetLocalPosition({100, 200, 0});
    area->SetLocalRotation(90);
    Node* ball = Node::Create("Ball", area);
    // In the canvas the ball stands at (100, 200) + (0, 10) = (100, 210), which the scale of 0.01
    // makes (1, 2.1) in the world.
    ball->SetLocalPosition({10, 0, 0});

    // Rotated 90 degrees: local +x points along world +y.
    ExpectNear(ball->position(), {1.0f, 2.1f, 0});
    ExpectNear(area->InverseTransformPoint(ball->position()), ball->localPosition());
    ball->SetPosition({0, 0, 0});
    ExpectNear(ball->position(), {0, 0, 0});

    // Moving a parent moves the cached world position of its children.
    canvas->SetLocalPosition({1, 0, 0});
    ExpectNear(ball->position(), {1, 0, 0});
}

TEST_F(SceneGraphTest, ReparentKeepsWorldPositionWhenAsked) {
    Node* a = Node::Create("A");
    a->SetLocalPosition({5, 5, 0});
    Node* b = Node::Create("B");
    b->SetLocalScale(2);
    Node* child = Node::Create("C", a);
    child->SetLocalPosition({1, 0, 0});
    // The child's world position is (5, 5) + (1, 0) = (6, 5). Under b, which scales by 2, the
    // local position must become (3, 2.5) to keep it.
    child->SetParent(b, true);
    ExpectNear(child->position(), {6, 5, 0});
    ExpectNear(child->localPosition(), {3, 2.5f, 0});
    // Without keeping the world, the local position stays and the child moves in the world
    // instead.
    child->SetParent(a, false);
    ExpectNear(child->localPosition(), {3, 2.5f, 0});
}

// The world rotation is kept between reads: every change that turns a node in the world
// must show at the next read, whichever node it was made on.
TEST_F(SceneGraphTest, WorldRotationFollowsEveryChangeAfterARead) {
    // One change and the child's world rotation after it. Before the change the parent is at 30
    // and the child at 10, 40 together; the other node is at 90.
    struct Case {
        const char* what;
        std::function<void(Node& parent, Node& child, Node& other)> change;
        float expected;
    };
    const std::vector<Case> cases = {
        {"parent turned", [](Node& p, Node&, Node&) { p.SetLocalRotation(50); }, 60},
        {"child turned", [](Node&, Node& c, Node&) { c.SetLocalRotation(-30); }, 0},
        {"child set in the world", [](Node&, Node& c, Node&) { c.SetRotation(15); }, 15},
        {"parent mirrored",
         [](Node& p, Node&, Node&) {
             // The mirror turns the child's direction of 10 degrees into 170; the parent's 30
             // makes 200, which reads as -160.
             p.SetLocalScale({-1, 1, 1});
         },
         -160},
        {"moved under another", [](Node&, Node& c, Node& o) { c.SetParent(&o); }, 100},
        {"moved keeping the world", [](Node&, Node& c, Node& o) { c.SetParent(&o, true); }, 40},
        // Summed angles come back in (-180, 180], as from the matrix.
        {"turned past a half turn", [](Node&, Node& c, Node&) { c.SetLocalRotation(170); }, -160},
        {"turned to a half turn", [](Node&, Node& c, Node&) { c.SetLocalRotation(150); }, 180},
        {"turned to minus a half turn", [](Node&, Node& c, Node&) { c.SetLocalRotation(-210); }, 180},
        {"turned many times", [](Node&, Node& c, Node&) { c.SetLocalRotation(10 + 7 * 360); }, 40},
        {"parent stretched and turned",
         [](Node& p, Node&, Node&) {
             // Stretching x by 2 flattens the child's direction from 10 degrees to about 5.04
             // before the parent's 30 is added, so summing the angles would be wrong here.
             p.SetLocalScale({2, 1, 1});
         },
         30 + std::atan2(std::sin(10 * kDeg2Rad), 2 * std::cos(10 * kDeg2Rad)) * kRad2Deg},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Node* parent = Node::Create("Parent");
        parent->SetLocalRotation(30);
        Node* child = Node::Create("Child", parent);
        child->SetLocalRotation(10);
        Node* other = Node::Create("Other");
        other->SetLocalRotation(90);
        // This read matters: it fills the kept rotation, which the change below then has to make
        // stale.
        EXPECT_NEAR(child->rotation(), 40, 1e-4f);
        k.change(*parent, *child, *other);
        EXPECT_NEAR(child->rotation(), k.expected, 1e-4f);
        // Both roots are destroyed because some cases have moved the child from the first to the
        // second.
        Node::DestroyImmediate(parent);
        Node::DestroyImmediate(other);
    }
}

TEST_F(SceneGraphTest, RectAnchorsAndPivot) {
    Node* canvas = Node::Create("Canvas");
    canvas->SetSizeDelta({720, 1280});
    Node* panel = Node::Create("Panel", canvas);
    panel->SetAnchors({0, 0}, {1, 1});
    // With anchors stretched over the whole parent, the size delta is added to the parent's size:
    // 720 - 20 = 700 and 1280 - 40 = 1240.
    panel->SetSizeDelta({-20, -40});
    EXPECT_EQ(panel->Size(), Vec2(700, 1240));

    Node* corner = Node::Create("Corner", canvas);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({100, 50});
    corner->SetAnchoredPosition({-10, -10});
    // Top-right anchor of a centred 720x1280 canvas is (360, 640).
    ExpectNear(corner->localPosition(), {350, 630, 0});
    // The rect is measured from the pivot, here the top right corner, so it reaches 100 to the
    // left and 50 down.
    EXPECT_EQ(corner->rect(), (Rect{-100, -50, 100, 50}));
    EXPECT_EQ(corner->anchoredPosition(), Vec2(-10, -10));
}

TEST_F(SceneGraphTest, SiblingOrderAndFind) {
    Node* root = Node::Create("Root");
    Node* a = Node::Create("A", root);
    Node* b = Node::Create("B", root);
    Node* c = Node::Create("C", root);
    Node::Create("Deep", b);
    // The order becomes C, A, B; moving B to index 0 below makes it B, C, A.
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    // Find follows a path of names from the node, whereas FindDeep needs only the name of a node
    // at any depth.
    EXPECT_EQ(root->Find("B/Deep"), b->GetChild(0));
    EXPECT_EQ(root->Find("X"), nullptr);
    EXPECT_EQ(root->FindDeep("Deep"), b->GetChild(0));
    EXPECT_EQ(E().scenes().FindNode("Deep"), b->GetChild(0));
}

TEST_F(SceneGraphTest, TagsCompareById) {
    Node* n = Node::Create("N");
    n->SetTag("Balloon");
    EXPECT_TRUE(n->CompareTag("Balloon"));
    EXPECT_TRUE(n->CompareTag(Tags::Intern("Balloon")));
    EXPECT_FALSE(n->CompareTag("Player"));
    EXPECT_EQ(n->tag(), "Balloon");
}

TEST_F(SceneGraphTest, SceneChangeKeepsOnlyKeptNodes) {
    E().scenes().Register("Other", [](Scene& s) { s.AddRoot(std::make_unique<Node>("Fresh")); });
    // A Ref turns false once its node is destroyed, so it can be tested after the scene change,
    // when a plain pointer could dangle.
    Ref<Node> kept = Node::Create("Kept");
    Ref<Node> dropped = Node::Create("Dropped");
    E().scenes().DontDestroyOnLoad(kept.get());
    E().scenes().LoadScene("Other");
    EXPECT_TRUE(dropped);  // the load happens at the end of the frame
    E().Step(1 / 60.0f);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    EXPECT_EQ(E().scenes().active()->name(), "Other");
    EXPECT_NE(E().scenes().FindNode("Fresh"), nullptr);
}

TEST_F(SceneGraphTest, AsyncLoadReportsProgress) {
    E().scenes().Register("Other", [](Scene&) {});
    auto load = E().scenes().LoadSceneAsync("Other");
    // While activation is held back, progress waits at 0.9 and isDone stays false, however many
    // frames run.
    load->allowSceneActivation = false;
    E().RunFrames(3);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    load->allowSceneActivation = true;
    E().Step(1 / 60.0f);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(E().scenes().active()->name(), "Other");
}
