// The aiming rules: drag clamp, shot velocity, the line's angle, the aim-dot curve,
// the play bounds and the path-recording rule.
#include <cmath>

#include <gtest/gtest.h>

#include "game/gameplay/Aiming.h"

namespace vorbel {
namespace {

using engine::Vec2;
using engine::Vec3;

struct DragCase {
    const char* name;
    Vec2 delta;
    float lineLen, lineMulti;
    Vec2 expectBall;  // relative to a mark at (10, 20)
    float expectSpeed;
};

TEST(AimingTest, DragIsClampedAndSpeedIsProportional) {
    const DragCase cases[] = {
        {"long drag clamps", {0, -200}, 80, 11.2f, {0, -80}, 11.2f},
        {"half drag half speed", {-40, 0}, 80, 11.2f, {-40, 0}, 5.6f},
        {"diagonal clamps", {300, 400}, 95, 11.2f, {57, 76}, 11.2f},
        {"exactly full", {0, 95}, 95, 11.2f, {0, 95}, 11.2f},
        {"no drag no speed", {0, 0}, 95, 11.2f, {0, 0}, 0},
    };
    const Vec2 mark{10, 20};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 end = aiming::DragEnd(mark, c.delta, c.lineLen);
        EXPECT_NEAR(end.x - mark.x, c.expectBall.x, 1e-3);
        EXPECT_NEAR(end.y - mark.y, c.expectBall.y, 1e-3);
        Vec3 v = aiming::GetVelocity({mark.x, mark.y, 0}, {end.x, end.y, 0}, c.lineLen, c.lineMulti);
        EXPECT_NEAR(v.Length(), c.expectSpeed, 1e-4);
        if (c.expectSpeed > 0) {
            // From the ball towards the mark.
            Vec2 dir = (mark - end).Normalized();
            EXPECT_NEAR(v.x / v.Length(), dir.x, 1e-5);
            EXPECT_NEAR(v.y / v.Length(), dir.y, 1e-5);
        }
    }
}

TEST(AimingTest, LineAngleIsMeasuredFromStraightDown) {
    struct Case {
        Vec2 end;
        float degrees;
    } cases[] = {{{0, -10}, 0}, {{10, 0}, -90}, {{-10, 0}, 90}, {{10, -10}, -45}, {{-10, -10}, 45}};
    for (const auto& c : cases) EXPECT_NEAR(aiming::GetAngle({0, 0}, c.end), c.degrees, 1e-3);
    EXPECT_NEAR(std::fabs(aiming::GetAngle({0, 0}, {0, 10})), 180, 1e-3);
}

TEST(AimingTest, AimDotsStartOnTheMarkAndFollowTheCurve) {
    const float g = -9.81f;
    Vec3 mark{1, 2, 0};
    // Vertical shot: no gravity correction, nine dots 2 frames apart.
    auto dots = aiming::AimDotPositions({0, 10, 0}, mark, {1, 1, 0}, g);
    ASSERT_EQ(dots.size(), 9u);
    EXPECT_EQ(dots[0], mark);
    float t = 16.0f / 60.0f;
    EXPECT_NEAR(dots[8].y, mark.y + 10 * t + 0.55f * g * t * t, 1e-5);
    EXPECT_NEAR(dots[8].x, mark.x, 1e-6);
    // Sideways shot: vy is corrected for the fall from the ball back to the mark.
    auto side = aiming::AimDotPositions({5, 5, 0}, mark, {0, 1, 0}, g);
    float vy = 5 + g * (mark.x - 0) / 5;
    t = 2.0f / 60.0f;
    EXPECT_NEAR(side[1].y, mark.y + t * vy + 0.55f * g * t * t, 1e-5);
}

TEST(AimingTest, BoundsReachTwentyFiveUnitsBeyondThePlayArea) {
    engine::Rect area{-360, -500, 720, 1000};
    engine::Rect bounds = aiming::GrowBounds(area);
    EXPECT_TRUE(bounds.Contains({360 + 24, 0}));
    EXPECT_FALSE(bounds.Contains({360 + 26, 0}));
    EXPECT_TRUE(bounds.Contains({0, -500 - 24}));
    EXPECT_FALSE(bounds.Contains({0, -500 - 26}));
    EXPECT_FALSE(bounds.Contains({-360 - 26, 0}));
}

TEST(AimingTest, PathDotsNeedDistanceAndTime) {
    EXPECT_TRUE(aiming::ShouldRecord({13, 0, 0}, {0, 0, 0}, 0.05f, 0.0f));
    EXPECT_FALSE(aiming::ShouldRecord({12, 0, 0}, {0, 0, 0}, 0.05f, 0.0f));  // not more than 12
    EXPECT_FALSE(aiming::ShouldRecord({30, 0, 0}, {0, 0, 0}, 0.03f, 0.0f));  // not more than 0.03 s
    EXPECT_EQ(aiming::Truncate({-12.9f, 7.99f, 0}), (PointConfig{-12, 7}));
}

}  // namespace
}  // namespace vorbel
