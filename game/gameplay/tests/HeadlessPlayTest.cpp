// Built-in level 1 played headless: one drag wins, another loses, and the same inputs
// give the same result.
#include <gtest/gtest.h>

#include "game/gameplay/GameplayLinks.h"
#include "game/gameplay/HeadlessPlay.h"

namespace vorbel {
namespace {

TEST(HeadlessPlayTest, LevelOneWinsAndLosesAndRepeats) {
    ShotRequest win;
    win.level = 1;
    win.drag = {0, -95};
    auto a = PlayShot(win);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->result, "win");
    EXPECT_EQ(a->balloonsLeft, 0);
    auto b = PlayShot(win);
    ASSERT_TRUE(b);
    EXPECT_EQ(ShotResultJson(1, *a), ShotResultJson(1, *b));

    ShotRequest lose = win;
    lose.drag = {0, 95};
    auto c = PlayShot(lose);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->result, "lose");
    EXPECT_EQ(c->balloonsLeft, 1);
}

TEST(HeadlessPlayTest, AnUnknownLevelIsAnError) {
    ShotRequest r;
    r.level = 9999;
    std::string error;
    EXPECT_FALSE(PlayShot(r, &error));
    EXPECT_NE(error.find("9999"), std::string::npos);
}

}  // namespace
}  // namespace vorbel
