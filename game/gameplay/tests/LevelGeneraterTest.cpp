// The level generator: what it builds in each mode, and content it refuses.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/data/ConfigMan.h"
#include "game/gameplay/Balloon.h"
#include "game/gameplay/ElementComponent.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/LevelGenerater.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/level/LevelContentJson.h"

namespace vorbel {
namespace {

using engine::Node;

// A small catalogue: 1 balloon, 2 sliced wall, 3 plain block, 4 a piece whose image
// takes touches.
const ElementConfig* TestCatalogue(int32_t id) {
    // The rows are built once and kept for the whole run, so the pointers handed to the generator
    // stay valid. An id without a row gives null, which is how the unknown-element case comes
    // about.
    static const std::vector<ElementConfig> rows = [] {
        std::vector<ElementConfig> r(4);
        r[0].id = 1;
        r[0].prefab = "Balloon";
        r[1].id = 2;
        r[1].prefab = "Wall";
        r[1].sliced = true;
        r[2].id = 3;
        r[2].prefab = "Block";
        r[3].id = 4;
        r[3].prefab = "TouchProbe";
        return r;
    }();
    for (const auto& e : rows)
        if (e.id == id) return &e;
    return nullptr;
}

// Gives each test a reset engine, an empty scene and the small catalogue. The catalogue is set on
// the generator class and not on an object, so TearDown has to take it out again or it would reach
// into later tests.
class LevelGeneraterTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareHeadlessPlay();
        engine::Engine::Get().Reset();
        engine::Engine::Get().scenes().Register("Gen", [](engine::Scene&) {});
        engine::Engine::Get().scenes().LoadSceneNow("Gen");
        LevelGenerater::SetCatalogue(TestCatalogue);
    }
    void TearDown() override {
        LevelGenerater::SetCatalogue(nullptr);
        engine::Engine::Get().Reset();
    }
    // The id is left at its default, which marks the entry as the ball's start. Every list built
    // here puts it first.
    static ElementData Start() {
        ElementData e;
        e.pos = {10, -300};
        return e;
    }
    // Each element gets a size of 300 by 40, whatever its id, so a test can tell from the built
    // node whether the size was applied or ignored.
    static ElementData Element(int id) {
        ElementData e;
        e.id = id;
        e.pos = {5, 6};
        e.size = std::array<float, 2>{300, 40};
        return e;
    }
    // Builds under a fresh parent, which the tests read afterwards, and hands the ball back
    // through player. A refused list comes back as an empty vector, so callers check the count
    // before they index the nodes.
    std::vector<Node*> Build(std::vector<ElementData> list, LevelGeneratorType type, Node*& player) {
        parent = Node::Create("Level");
        auto r = LevelGenerater::Instance().GetLevel(&list, parent, type, player);
        return r ? *r : std::vector<Node*>{};
    }
    Node* parent = nullptr;
};

// Refused content still gives a node named "Level", but one without children and without a level
// component. A caller therefore recognises a failed build by the absent component, not by a null
// result. The cases cover text that does not parse, lists that are null or too short, an id
// outside the catalogue and numbers that do not fit.
TEST_F(LevelGeneraterTest, HostileContentBuildsNothing) {
    const struct {
        const char* name;
        const char* content;
        const char* log;
    } cases[] = {
        {"not JSON", "{elements", "LevelGenerater content rejected"},
        {"null elements", R"({"elements":null,"hints":null})", "LevelGenerater elementDatas is null"},
        {"only the start player", R"({"elements":[{"id":0,"pos":[0,0],"scale":[1,1]}],"hints":null})",
         "LevelGenerater elementDatas Count is <= 1"},
        {"unknown id",
         R"({"elements":[{"id":0,"pos":[0,0],"scale":[1,1]},{"id":99,"pos":[0,0],"scale":[1,1]}],"hints":null})",
         "LevelGenerater unknown element id 99"},
        {"short pos", R"({"elements":[{"id":0,"pos":[0,0],"scale":[1,1]},{"id":1,"pos":[0],"scale":[1,1]}]})",
         "LevelGenerater content rejected"},
        {"huge number",
         R"({"elements":[{"id":0,"pos":[0,0],"scale":[1,1]},{"id":1,"pos":[1e300,0],"scale":[1,1]}]})",
         "LevelGenerater content rejected"},
        {"null text", "null", "LevelGenerater"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is made anew for each case, so a message logged by an earlier case cannot
        // satisfy the check for this one.
        engine::LogCapture log;
        auto level = LevelGenerater::Instance().GetLevel(c.content, LevelGeneratorType::Playable);
        ASSERT_TRUE(level);
        EXPECT_EQ(level->name(), "Level");
        EXPECT_EQ(level->childCount(), 0u);
        EXPECT_EQ(level->GetComponent<VorbelLevelComponent>(), nullptr);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
    }
}

TEST_F(LevelGeneraterTest, ContentBuildsTheBallAndTheElementsInOrder) {
    // The wall is listed before the balloon although its id is higher, so the child order checked
    // below can only come from the list and not from the ids. The ball takes child 0.
    std::string content = WriteLevelContent(StorageData{{Start(), Element(2), Element(1)}, std::nullopt});
    auto level = LevelGenerater::Instance().GetLevel(content, LevelGeneratorType::Playable);
    ASSERT_TRUE(level->GetComponent<VorbelLevelComponent>());
    ASSERT_EQ(level->childCount(), 3u);
    EXPECT_TRUE(level->GetChild(0)->CompareTag("Player"));
    EXPECT_EQ(level->GetChild(0)->localPosition(), (engine::Vec3{10, -300, 0}));
    EXPECT_EQ(level->GetChild(1)->name(), "Wall");
    EXPECT_TRUE(level->GetChild(2)->GetComponent<Balloon>());
}

// Balloons are dynamic in play, with a gravity scale of 0 or 1 taken from the element's flag. In
// the editor and the level list they are kinematic even when the flag is set, as the last case
// shows.
TEST_F(LevelGeneraterTest, BalloonBodiesDependOnTheMode) {
    const struct {
        LevelGeneratorType type;
        bool gravity;
        engine::BodyType body;
        float gravityScale;
    } cases[] = {
        {LevelGeneratorType::Playable, false, engine::BodyType::Dynamic, 0},
        {LevelGeneratorType::Playable, true, engine::BodyType::Dynamic, 1},
        {LevelGeneratorType::Editor, false, engine::BodyType::Kinematic, -1},
        {LevelGeneratorType::LevelList, true, engine::BodyType::Kinematic, -1},
    };
    for (const auto& c : cases) {
        Node* player = nullptr;
        ElementData b = Element(1);
        b.gravity = c.gravity;
        auto nodes = Build({Start(), b}, c.type, player);
        ASSERT_EQ(nodes.size(), 1u);
        auto* rb = nodes[0]->GetComponent<engine::Rigidbody2D>();
        ASSERT_TRUE(rb);
        EXPECT_EQ(rb->bodyType(), c.body);
        // A negative expectation means that the gravity scale is not checked for that mode.
        if (c.gravityScale >= 0) {
            EXPECT_EQ(rb->gravityScale(), c.gravityScale);
        }
        EXPECT_TRUE(parent->GetComponent<VorbelLevelComponent>());
    }
}

// Of three plain blocks, only the one with both a distance and a speed gets a carrier node, and
// the one with a rotation speed gets a spinner component on itself. The still block remains
// directly under the parent.
TEST_F(LevelGeneraterTest, MotionMakesCarriersAndSpinners) {
    Node* player = nullptr;
    ElementData still = Element(3);
    still.moveSpeed = 5;  // no distance: does not move
    ElementData mover = Element(3);
    mover.moveDistance = 30;
    mover.moveSpeed = 40;
    mover.moveDirection = Direction::Left;
    ElementData spinner = Element(3);
    spinner.rotationSpeed = 45;
    auto nodes = Build({Start(), still, mover, spinner}, LevelGeneratorType::Playable, player);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->parent(), parent);
    ASSERT_NE(nodes[1]->parent(), parent);
    Node* carrier = nodes[1]->parent();
    EXPECT_EQ(carrier->name(), "parent");
    auto* move = carrier->GetComponent<EnemyMove>();
    ASSERT_TRUE(move);
    // The direction goes into the sign of the speed only: Left with speed 40 and distance 30 gives
    // (-40, 0), while the offset limit stays positive at (30, 0).
    EXPECT_EQ(move->speed, (engine::Vec2{-40, 0}));
    EXPECT_EQ(move->maxOffset, (engine::Vec2{30, 0}));
    // The element keeps its own position inside the carrier. Since the carrier is what moves, its
    // position is the offset from the place given in the content.
    EXPECT_EQ(nodes[1]->localPosition(), (engine::Vec3{5, 6, 0}));
    move->Init();
    move->OnUpdate(0.1f);
    EXPECT_LT(carrier->localPosition().x, 0);  // Left travels towards negative x first
    ASSERT_TRUE(nodes[2]->GetComponent<EnemyRotation>());
    EXPECT_EQ(nodes[2]->GetComponent<EnemyRotation>()->rotationSpeed, 45);
    EXPECT_EQ(player->localPosition(), (engine::Vec3{10, -300, 0}));
}

// The content passes the parser with direction 7, and the nonzero distance and speed still earn
// the element a carrier. No axis matches, so speed and limit are both zero and 60 updates, one
// second in all, leave the carrier at the origin.
TEST_F(LevelGeneraterTest, AMoverWithAnUnnamedDirectionStaysPut) {
    const char* content =
        R"({"elements":[{"id":0,"pos":[0,0],"scale":[1,1]},)"
        R"({"id":3,"pos":[5,6],"scale":[1,1],"moveDirection":7,"moveDistance":30.0,"moveSpeed":40.0}]})";
    auto level = LevelGenerater::Instance().GetLevel(content, LevelGeneratorType::Playable);
    ASSERT_TRUE(level->GetComponent<VorbelLevelComponent>());
    ASSERT_EQ(level->childCount(), 2u);
    Node* carrier = level->GetChild(1);
    EXPECT_EQ(carrier->name(), "parent");
    auto* move = carrier->GetComponent<EnemyMove>();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->speed, (engine::Vec2{0, 0}));
    EXPECT_EQ(move->maxOffset, (engine::Vec2{0, 0}));
    move->Init();
    for (int frame = 0; frame < 60; ++frame) move->OnUpdate(1.0f / 60.0f);
    EXPECT_EQ(carrier->localPosition(), (engine::Vec3{0, 0, 0}));
}

// All three nodes are built in editor mode. The first wall takes 300 by 40 from its data, the
// block ignores the same size because its row is not sliced, and the second wall has no size to
// apply.
TEST_F(LevelGeneraterTest, SizeAppliesOnlyToSlicedElements) {
    Node* player = nullptr;
    ElementData wall = Element(2);
    ElementData block = Element(3);
    ElementData wallNoSize = Element(2);
    wallNoSize.size.reset();
    auto nodes = Build({Start(), wall, block, wallNoSize}, LevelGeneratorType::Editor, player);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->Size(), (engine::Vec2{300, 40}));
    EXPECT_EQ(nodes[1]->Size(), (engine::Vec2{100, 100}));  // the template's own size
    EXPECT_EQ(nodes[2]->Size(), (engine::Vec2{240, 30}));
}

TEST_F(LevelGeneraterTest, EditorModeMarksEveryElementStopsImageTouchesAndNothingMoves) {
    // The probe has an image on its root and another on a child, so the test notices if touches
    // were switched off on the root alone.
    engine::TemplateLibrary::Get().AddFromText(
        "Prefabs/LevelItems/TouchProbe",
        R"({"name":"Probe","size":[50,50],"components":[{"type":"Image","raycastTarget":true}],
            "children":[{"name":"Inner","components":[{"type":"Image","raycastTarget":true}]}]})");
    ElementData plain = Element(4);
    plain.gravity = true;
    ElementData mover = Element(3);
    mover.moveDistance = 30;
    mover.moveSpeed = 4;
    mover.moveDirection = Direction::Down;
    mover.rotationSpeed = 10;
    // The same two elements are built in both modes. Gravity and motion become records on an
    // ElementComponent in the editor, whereas in play that component is absent.
    for (LevelGeneratorType type : {LevelGeneratorType::Editor, LevelGeneratorType::Playable}) {
        SCOPED_TRACE(static_cast<int>(type));
        Node* player = nullptr;
        auto nodes = Build({Start(), plain, mover}, type, player);
        ASSERT_EQ(nodes.size(), 2u);
        const bool editor = type == LevelGeneratorType::Editor;
        std::vector<engine::Image*> images;
        nodes[0]->GetComponentsInChildren(images, true);
        ASSERT_EQ(images.size(), 2u);
        for (engine::Image* image : images) EXPECT_EQ(image->raycastTarget, !editor);
        if (!editor) {
            EXPECT_FALSE(nodes[0]->GetComponent<ElementComponent>());
            continue;
        }
        // The component carries what the built node itself does not show in the editor: the
        // catalogue row, the gravity flag and the motion values.
        auto* first = nodes[0]->GetComponent<ElementComponent>();
        auto* second = nodes[1]->GetComponent<ElementComponent>();
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->config.id, 4);
        EXPECT_TRUE(first->gravity);
        ASSERT_TRUE(first->param);  // all zeros, still a record
        EXPECT_EQ(*first->param, ElementParam{});
        EXPECT_FALSE(second->gravity);
        ASSERT_TRUE(second->param);
        EXPECT_EQ(*second->param, (ElementParam{10, Direction::Down, 30, 4}));
        // With a distance of 30 and a speed of 4 this element would get a carrier in play. Here it
        // hangs directly under the parent and has no spinner, so it stays where the editor puts
        // it.
        EXPECT_EQ(nodes[1]->parent(), parent);
        EXPECT_FALSE(nodes[1]->GetComponent<EnemyRotation>());
    }
}

// The shipped catalogue names templates that exist, so every element can be played.
TEST_F(LevelGeneraterTest, EveryShippedCatalogueElementBuilds) {
    // A null catalogue function makes the generator use the shipped table again, undoing what
    // SetUp installed for this test.
    LevelGenerater::SetCatalogue(nullptr);
    ConfigMan::Instance().Reload();
    std::vector<ElementData> list{Start()};
    for (const ElementConfig& e : ConfigMan::Instance().elementConfigs) list.push_back(Element(e.id));
    // Guards against an empty or nearly empty table, with which the count below would match
    // without proving anything.
    ASSERT_GT(list.size(), 10u);
    Node* player = nullptr;
    auto nodes = Build(list, LevelGeneratorType::Playable, player);
    // The ball comes back through player and is not among the nodes, hence one fewer than the list
    // holds.
    EXPECT_EQ(nodes.size(), list.size() - 1);
    EXPECT_TRUE(player);
}

}  // namespace
}  // namespace vorbel
