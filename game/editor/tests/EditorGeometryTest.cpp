// The arithmetic of the selection frame on its own: resize steps, their limits and
// the position clamp.
#include <gtest/gtest.h>

#include "game/editor/EditorGeometry.h"

namespace vorbel {
namespace {

using engine::Vec2;
namespace geo = editor_geometry;

TEST(EditorGeometry, ResizeStepsAndTheirLimits) {
    const Vec2 size{200, 100};  // a 200 x 100 piece: frame half-extent (117.5, 67.5)
    // The frame adds 35 to each side length before halving: (200 + 35) / 2 = 117.5 and (100 + 35)
    // / 2 = 67.5.
    const Vec2 half = geo::FrameHalfExtent(size, {1, 1});
    ASSERT_EQ(half, (Vec2{117.5f, 67.5f}));
    struct Case {
        const char* name;
        MoveDirection dir;
        Vec2 handle, pointer;
        bool ignored;
        Vec2 expectHandle, expectHalf;
    } cases[] = {
        {"right edge out", MoveDirection::Horizontal, {117.5f, 0}, {150, 40}, false, {150, 0}, {150, 67.5f}},
        {"right edge past the centre stops at 30",
         MoveDirection::Horizontal,
         {117.5f, 0},
         {10, 0},
         false,
         {30, 0},
         {30, 67.5f}},
        {"right edge crossing the centre is ignored",
         MoveDirection::Horizontal,
         {117.5f, 0},
         {-5, 0},
         true,
         {},
         {}},
        {"top edge", MoveDirection::Vertical, {0, 67.5f}, {500, 100}, false, {0, 100}, {117.5f, 100}},
        {"corner keeps the aspect",
         MoveDirection::Both,
         {117.5f, 67.5f},
         {235, 0},
         false,
         {235, 135},
         {235, 135}},
        {"corner shrink stops at the shorter 30",
         MoveDirection::Both,
         {117.5f, 67.5f},
         {20, 10},
         false,
         {30 * 117.5f / 67.5f, 30},
         {30 * 117.5f / 67.5f, 30}},
    };
    // An edge grip follows its own axis alone, so a pointer at (150, 40) moves the right edge to
    // (150, 0). A corner scales both axes by one ratio: 235 / 117.5 = 2 gives (235, 135). If that
    // ratio would bring the shorter half-extent below 30, it becomes 30 / 67.5, which leaves the
    // longer one at about 52.2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto step = geo::Resize(c.dir, c.handle, c.pointer, half, size);
        ASSERT_EQ(!step, c.ignored);
        if (!step) continue;
        EXPECT_NEAR(step->handle.x, c.expectHandle.x, 1e-3f);
        EXPECT_NEAR(step->handle.y, c.expectHandle.y, 1e-3f);
        EXPECT_NEAR(step->half.x, c.expectHalf.x, 1e-3f);
        EXPECT_NEAR(step->half.y, c.expectHalf.y, 1e-3f);
        // The inverse of the frame formula: a half-extent of 150 gives (300 - 35) / 200 = 1.325
        // times the piece's width.
        EXPECT_NEAR(step->factor.x, (2 * c.expectHalf.x - 35) / size.x, 1e-4f);
        EXPECT_NEAR(step->factor.y, (2 * c.expectHalf.y - 35) / size.y, 1e-4f);
    }
    // A corner grip follows the larger of the pointer's distances, so it can never cross.
    auto corner = geo::Resize(MoveDirection::Both, {-117.5f, 67.5f}, {50, 10}, half, size);
    ASSERT_TRUE(corner);
    EXPECT_LT(corner->handle.x, 0);
}

TEST(EditorGeometry, ClampKeepsBoundsInsideAndTheSecondTestWins) {
    const Vec2 area{640, 880};
    struct Case {
        Vec2 p, bounds, expect;
    } cases[] = {
        {{0, 0}, {100, 100}, {0, 0}},
        {{400, 0}, {100, 100}, {270, 0}},
        {{-400, -500}, {100, 60}, {-270, -410}},
        {{0, 430}, {100, 40}, {0, 420}},
        {{0, 0}, {700, 10}, {-30, 0}},  // wider than the area: the right-edge rule is applied last
    };
    // The centre may go as far as half the area less half the bounds: 320 - 50 = 270 for the
    // second case. With a width of 700 the left rule gives 30, then the right rule gives 320 - 350
    // = -30 and wins.
    for (const Case& c : cases) {
        Vec2 out = geo::ClampPosition(c.p, c.bounds, area);
        EXPECT_NEAR(out.x, c.expect.x, 1e-4f);
        EXPECT_NEAR(out.y, c.expect.y, 1e-4f);
    }
    // An x of exactly -320 is the area's left border; the last argument decides whether touching
    // it counts as outside.
    EXPECT_TRUE(geo::OutsideArea({-320, 0, 10, 10}, area, true));
    EXPECT_FALSE(geo::OutsideArea({-320, 0, 10, 10}, area, false));
}

}  // namespace
}  // namespace vorbel
