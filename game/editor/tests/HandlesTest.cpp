// The handles on the selected piece through injected touches: grips, arrows, dragging
// pieces and the start player; every gesture keeps the piece inside the level area.
#include <cmath>

#include "EditorTestSupport.h"
#include "engine/scene/Node.h"
#include "game/editor/EditorComponent.h"
#include "game/editor/VorbelEditorScene.h"
#include "game/gameplay/ElementComponent.h"
#include "game/shell/NoticeComponent.h"

namespace vorbel {
namespace {

using engine::Node;
using engine::Vec2;

// Catalogue ids given to Place. The tests rely on how each one resizes: the wall changes its node
// size and keeps scale 1, while the circle changes its scale.
constexpr int kWall = 2, kBlock = 4, kCircle = 5;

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

}  // namespace
}  // namespace vorbel
