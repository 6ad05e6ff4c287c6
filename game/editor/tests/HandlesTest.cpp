// The handles on the selected piece through injected touches: grips, arrows, dragging
// pieces and the start player; every gesture keeps the piece inside the level area.
#include <cmath>

#include "EditorTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "game/editor/EditorComponent.h"
#include "game/editor/EditorGeometry.h"
#include "game/editor/VorbelEditorScene.h"
#include "game/gameplay/ElementComponent.h"
#include "game/shell/NoticeComponent.h"

namespace vorbel {
namespace {

using engine::Node;
using engine::Vec2;

constexpr int kBalloon = 1, kWall = 2, kPillar = 3, kBlock = 4, kCircle = 5;

class HandlesTest : public EditorFixture {
protected:
    // The base set-up has to come first because Open needs what it prepares. A failed assertion
    // here is fatal, so the test body does not run with a null scene.
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_TRUE(Open());
    }
    // Layout units to screen pixels.
    float Px(float units) { return units * E().camera().PixelsPerUnit() * 0.01f; }
    // Multiplying size by scale gives one measure for pieces that resize either way. Rotation is
    // not counted, so this is the piece's own width and height, not its bounding box.
    static Vec2 Extent(const Node* n) {
        return {n->Size().x * n->localScale().x, n->Size().y * n->localScale().y};
    }
    // Level coordinates have their origin at the area's centre, so the limits are plus and minus
    // half the area. Touching the border passes; the 0.01 only absorbs rounding.
    void ExpectInside(const Node* n) {
        engine::Rect b = Bounds(n);
        const Vec2 half = Area() * 0.5f;
        EXPECT_GE(b.xMin(), -half.x - 0.01f);
        EXPECT_LE(b.xMax(), half.x + 0.01f);
        EXPECT_GE(b.yMin(), -half.y - 0.01f);
        EXPECT_LE(b.yMax(), half.y + 0.01f);
    }
};

TEST_F(HandlesTest, GripsResizeAndStopAtTheAreaTheMinimumAndTheScaleLimit) {
    struct Case {
        const char* name;
        int id;
        const char* grip;
        Vec2 drag;  // layout units, far past any limit
    } cases[] = {
        {"sliced wall, right edge out", kWall, "Scale/Center/Right", {900, 0}},
        {"sliced wall, right edge past the centre", kWall, "Scale/Center/Right", {-600, 0}},
        {"block, top edge out", kBlock, "Scale/Center/Top", {0, 900}},
        {"circle, corner out (scale limit 3)", kCircle, "Scale/TopRight", {900, 900}},
        {"circle, corner in", kCircle, "Scale/TopRight", {-60, -60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the scene again for each case keeps earlier pieces and their limits out of the
        // next one.
        ASSERT_TRUE(Open());
        Node* piece = Place(c.id);
        ASSERT_TRUE(piece);
        Node* grip = Handle(c.grip);
        // Placing a piece must also select it: the grip has to be showing without another tap.
        ASSERT_TRUE(grip && grip->activeInHierarchy());
        const Vec2 sizeBefore = Extent(piece);
        // Screen y grows downwards and layout y upwards, hence the minus: a drag of {0, 900} moves
        // the touch up the screen.
        Drag(ScreenOf(grip), ScreenOf(grip) + Vec2{Px(c.drag.x), -Px(c.drag.y)}, 12);
        ExpectInside(piece);
        const Vec2 size = Extent(piece);
        // This is half the frame's size, not the piece's. At the minimum of 30 the piece measures
        // 30 * 2 - 35 = 25 units.
        const Vec2 half = Editor()->lastSize;
        EXPECT_GE(std::min(half.x, half.y), 30 - 0.01f);
        EXPECT_NEAR(half.x * 2 - 35, size.x, 0.05f);  // the frame keeps its margin
        EXPECT_NEAR(half.y * 2 - 35, size.y, 0.05f);
        // Comparing areas covers edge and corner grips alike, and the strict comparison also fails
        // a grip that did nothing.
        if (c.drag.x > 0 || c.drag.y > 0) {
            EXPECT_GT(size.x * size.y, sizeBefore.x * sizeBefore.y);
        } else {
            EXPECT_LT(size.x * size.y, sizeBefore.x * sizeBefore.y);
        }
        if (c.id == kCircle) {
            EXPECT_LE(piece->localScale().x, 3 + 1e-4f);
            EXPECT_NEAR(piece->localScale().x, piece->localScale().y, 1e-4f);  // corners keep the aspect
        }
        if (c.id == kWall) {
            EXPECT_EQ(piece->localScale().xy(), (Vec2{1, 1}));  // sliced: the size changes
        }
    }
}

TEST_F(HandlesTest, CornerGripsOnlyForCornerPiecesAndNoGripsForFixedOnes) {
    struct Case {
        int id;
        bool corners, edges;
    } cases[] = {{kBlock, true, true}, {kCircle, true, false}, {9, false, false}};  // 9: spring
    // The pieces pile up in one scene, so the handles are looked up after each Place and must
    // match the piece just added. The turning arrow stays available even for the spring, which has
    // no grips.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Place(c.id);
        EXPECT_EQ(Handle("Scale/TopRight")->activeInHierarchy(), c.corners);
        EXPECT_EQ(Handle("Scale/Center/Right")->activeInHierarchy(), c.edges);
        EXPECT_TRUE(Handle("Arrows/TopRight")->activeInHierarchy());
    }
}

TEST_F(HandlesTest, ArrowsTurnThePieceButNeverIntoTheBorder) {
    Node* wall = Place(kWall);
    Node* arrow = Handle("Arrows/TopRight");
    const Vec2 centre = ScreenOf(wall);
    const Vec2 from = ScreenOf(arrow);
    // A quarter turn counter-clockwise about the piece's centre.
    Vec2 r = from - centre;
    // With screen y pointing down, {r.y, -r.x} is the counter-clockwise quarter turn: an arrow at
    // {10, -10}, upper right, goes to {-10, -10}, upper left.
    Drag(from, centre + Vec2{r.y, -r.x}, 12);
    // Adding 360 before the remainder makes equal turns compare equal: -270 and 450 both become
    // 90.
    const float turned = std::fmod(wall->localRotation() + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 90, 1.0f);
    EXPECT_NEAR(scene->ndEditor->localRotation(), wall->localRotation(), 1e-4f);

    // A long wall lying on the bottom border cannot turn at all.
    Node* wide = Place(kWall);
    Node* right = Handle("Scale/Center/Right");
    Drag(ScreenOf(right), ScreenOf(right) + Vec2{Px(130), 0}, 6);
    EXPECT_NEAR(wide->Size().x, 500, 0.5f);
    // The target lies far below the area, so the drag ends with the wall stopped against the
    // bottom border.
    Drag(ScreenOf(wide), ScreenOfLevel({0, -900}), 6);
    ExpectInside(wide);
    arrow = Handle("Arrows/TopRight");
    Drag(ScreenOf(arrow), ScreenOf(arrow) + Vec2{0, -Px(120)}, 12);
    // The comparison is exact because even a slight turn would cross the border: at one degree, an
    // end 250 units from the centre drops by about 4.4 units.
    EXPECT_EQ(wide->localRotation(), 0);
    ExpectInside(wide);
}

// Each limit is half the area less the node's half size, 50 for the block and 30 for the player.
// The player's x of -200 is reached while its y is cut short, so the axes are limited separately.
// The second drag starts where the first left the block.
TEST_F(HandlesTest, DraggedPiecesAndTheStartPlayerStopTouchingTheBorder) {
    Node* block = Place(kBlock);
    const Vec2 half = Area() * 0.5f;
    struct Case {
        Node* node;
        Vec2 to;  // far outside
        Vec2 expect;
    } cases[] = {
        {block, {900, 0}, {half.x - 50, 0}},
        {block, {-900, -900}, {-half.x + 50, -half.y + 50}},
        {scene->player.get(), {-200, 900}, {-200, half.y - 30}},
    };
    for (const Case& c : cases) {
        Drag(ScreenOf(c.node), ScreenOfLevel(c.to), 12);
        EXPECT_NEAR(LevelPos(c.node).x, c.expect.x, 0.5f);
        EXPECT_NEAR(LevelPos(c.node).y, c.expect.y, 0.5f);
    }
    // The frame followed the piece.
    EXPECT_EQ(scene->ndEditor->localPosition(), block->localPosition());
}

TEST_F(HandlesTest, WithADialogOpenTouchesMoveNothing) {
    Node* block = Place(kBlock);
    NoticeComponent::CreateAndPopYes("a notice", nullptr);
    // Read with the notice already open, so the comparison measures the drag alone.
    const Vec2 before = LevelPos(block);
    // Below the notice's panel, so that the drag meets only the overlay.
    Drag(ScreenOfLevel({0, -20}), ScreenOfLevel({150, -20}));
    EXPECT_EQ(LevelPos(block), before);
}

// A thin piece's side grip sits inside its corner grips' touch areas: a press anywhere on
// its picture takes it, so the piece lengthens and keeps its thickness.
TEST_F(HandlesTest, APressOnASideGripOfAThinPieceTakesThatGrip) {
    struct Case {
        const char* name;
        int id;
        const char* grip;
        Vec2 press;  // from the grip's centre, layout units (y up)
        Vec2 drag;
    } cases[] = {
        {"wall, right grip, above its centre", kWall, "Scale/Center/Right", {0, 14}, {100, 0}},
        {"wall, right grip, below and outside", kWall, "Scale/Center/Right", {10, -13}, {100, 0}},
        {"wall, left grip, above and inside", kWall, "Scale/Center/Left", {-8, 15}, {-100, 0}},
        {"pillar, top grip, right of its centre", kPillar, "Scale/Center/Top", {14, 0}, {0, 100}},
        {"pillar, bottom grip, left of its centre", kPillar, "Scale/Center/Bottom", {-15, -6}, {0, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open());
        Node* piece = Place(c.id);
        Node* grip = Handle(c.grip);
        ASSERT_TRUE(grip && grip->activeInHierarchy());
        const Vec2 before = Extent(piece);
        const Vec2 at = ScreenOf(grip) + Vec2{Px(c.press.x), -Px(c.press.y)};
        Drag(at, at + Vec2{Px(c.drag.x), -Px(c.drag.y)}, 8);
        const Vec2 after = Extent(piece);
        const bool wide = c.drag.x != 0;
        // Grows along the grip's axis by twice the drag (about its centre) ...
        EXPECT_NEAR(wide ? after.x : after.y, (wide ? before.x : before.y) + 200, 0.5f);
        // ... and not at all across it: a wall stays 30 thick.
        EXPECT_NEAR(wide ? after.y : after.x, 30, 0.01f);
    }
}

TEST_F(HandlesTest, BalloonsKeepOutOfTheItemButtons) {
    namespace geo = editor_geometry;
    auto over = [&](const Node* n) { return geo::OverItemButtons(Bounds(n)); };
    Node* balloon = Place(kBalloon);
    // Dragged into the buttons' area from the left: it stops at its left border.
    Drag(ScreenOf(balloon), ScreenOfLevel({300, 20}), 12);
    EXPECT_FALSE(over(balloon));
    EXPECT_NEAR(Bounds(balloon).xMax(), geo::kItemButtonsMinX, 0.05f);
    // Its copy goes where the area leaves room.
    Tap(Handle("Buttons/Copy"));
    Node* copy = scene->elements.back();
    ASSERT_NE(copy, balloon);
    EXPECT_FALSE(over(copy));
    // Turned where the turn would carry it in: refused.
    Node* arrow = Handle("Arrows/TopRight");
    const Vec2 centre = ScreenOf(copy), from = ScreenOf(arrow), r = from - centre;
    Drag(from, centre + Vec2{r.y, -r.x}, 12);
    EXPECT_FALSE(over(copy));
    // Content rounded to hundredths keeps it out too.
    for (Node* n : {balloon, copy}) {
        const float reach = Bounds(n).xMax() - n->localPosition().x;
        EXPECT_LE(RoundToHundredths(n->localPosition().x) + reach, geo::kItemButtonsMinX);
    }
    // Any other piece may go there.
    Node* block = Place(kBlock);
    Drag(ScreenOf(block), ScreenOfLevel({280, 0}), 12);
    EXPECT_TRUE(over(block));
}

class SnapTest : public HandlesTest {
protected:
    void SetUp() override {
        HandlesTest::SetUp();
        Tap(scene->ndSnap);
        ASSERT_TRUE(scene->snapOn);
    }
    // The guide lines shown now: x of each vertical one, y of each horizontal one.
    std::pair<std::vector<float>, std::vector<float>> Guides() const {
        std::pair<std::vector<float>, std::vector<float>> out;
        for (const auto& g : scene->ndGuides->children()) {
            if (!g->activeSelf()) continue;
            if (g->Size().x < g->Size().y)
                out.first.push_back(g->localPosition().x);
            else
                out.second.push_back(g->localPosition().y);
        }
        return out;
    }
};

TEST_F(SnapTest, MovesRotationsAndSizesSnapToTheirGrids) {
    Node* block = Place(kBlock);
    // Far from every other piece: the grid alone.
    Drag(ScreenOf(block), ScreenOfLevel({123.4f, -236.6f}), 6);
    EXPECT_EQ(LevelPos(block), (Vec2{120, -240}));
    Node* arrow = Handle("Arrows/TopRight");
    const Vec2 centre = ScreenOf(block), from = ScreenOf(arrow), r = from - centre;
    // About 37 degrees counter-clockwise: 30 on the grid.
    const float a = 37 * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    Drag(from, centre + Vec2{r.x * c + r.y * s, -r.x * s + r.y * c}, 8);
    EXPECT_NEAR(block->localRotation(), 30, 1e-3f);

    Node* wall = Place(kWall);
    Drag(ScreenOf(Handle("Scale/Center/Right")), ScreenOf(Handle("Scale/Center/Right")) + Vec2{Px(33), 0}, 6);
    EXPECT_NEAR(Extent(wall).x, 310, 1e-3f);  // 240 + 2 * 33, to 10 units
    EXPECT_NEAR(Extent(wall).y, 30, 1e-3f);
    Node* circle = Place(kCircle);
    const Vec2 before = Extent(circle);
    Drag(ScreenOf(Handle("Scale/TopRight")), ScreenOf(Handle("Scale/TopRight")) + Vec2{Px(17), -Px(17)}, 6);
    EXPECT_NEAR(std::fmod(Extent(circle).x, 10.0f), 0, 1e-3f);
    EXPECT_GT(Extent(circle).x, before.x);
    EXPECT_NEAR(Extent(circle).x, Extent(circle).y, 1e-3f);
}

TEST_F(SnapTest, ADraggedPieceSnapsToTheOthersEdgesAndCentresWithAGuideLine) {
    Node* wall = Place(kWall);  // 240 x 30, moved to (0, 200): x -120, 0, 120; y 185, 200, 215
    Drag(ScreenOf(wall), ScreenOfLevel({0, 200}), 6);
    ASSERT_EQ(LevelPos(wall), (Vec2{0, 200}));
    Node* block = Place(kBlock);  // 100 x 100
    struct Case {
        const char* name;
        Vec2 to;
        Vec2 expect;
        std::vector<float> xs, ys;  // guide lines while held there
    } cases[] = {
        {"left edge on the wall's right edge", {175, -100}, {170, -100}, {120}, {}},
        {"centre on the wall's centre, 7 off", {7, -93}, {0, -90}, {0}, {}},
        {"top edge on the wall's bottom edge", {-100, 128}, {-100, 135}, {}, {185}},
        {"both axes", {-63, 130}, {-70, 135}, {-120}, {185}},
        {"9 off: the grid only", {179, -100}, {180, -100}, {}, {}},
        // Its right edge on the wall's left edge puts its centre on the start player's right edge.
        {"two lines at once", {-166, -100}, {-170, -100}, {-120, -170}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 from = ScreenOf(block), to = ScreenOfLevel(c.to);
        E().input().Press(0, from);
        Frames(1);
        E().input().Move(0, to);
        Frames(1);
        EXPECT_NEAR(LevelPos(block).x, c.expect.x, 1e-3f);
        EXPECT_NEAR(LevelPos(block).y, c.expect.y, 1e-3f);
        const auto [xs, ys] = Guides();
        for (auto [got, want] : {std::pair{&xs, &c.xs}, std::pair{&ys, &c.ys}}) {
            ASSERT_EQ(got->size(), want->size());
            for (size_t i = 0; i < got->size(); ++i) EXPECT_NEAR((*got)[i], (*want)[i], 1e-3f);
        }
        E().input().Release(0, to);
        Frames(1);
        EXPECT_EQ(Guides().first.size() + Guides().second.size(), 0u);  // gone with the finger
    }
}

TEST_F(SnapTest, TheSwitchIsRememberedAndOffAtFirst) {
    EXPECT_TRUE(scene->ndSnapOn->activeSelf());
    ASSERT_TRUE(Open());
    EXPECT_TRUE(scene->snapOn);
    EXPECT_TRUE(scene->ndSnapOn->activeSelf());
    Tap(scene->ndSnap);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(scene->snapOn);
    EXPECT_FALSE(scene->ndSnapOn->activeSelf());
    // Off, a move follows the finger.
    Node* block = Place(kBlock);
    Drag(ScreenOf(block), ScreenOfLevel({123, -237}), 6);
    EXPECT_EQ(LevelPos(block), (Vec2{123, -237}));
}

}  // namespace
}  // namespace vorbel
