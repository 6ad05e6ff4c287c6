// Built-in level 1 played headless: one drag wins, another loses, and the same inputs
// give the same result.
#include <gtest/gtest.h>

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

// Content played as the editor's try: the reported time includes the 2 s win delay.
TEST(HeadlessPlayTest, ContentIsPlayedByTheTry) {
    const char* content =
        R"({"elements":[{"id":0,"pos":[0.0,-300.0],"scale":[1.0,1.0]},)"
        R"({"id":1,"pos":[0.0,100.0],"scale":[1.0,1.0],"size":[72.0,100.0]}],"hints":[{"x":0,"y":-395}]})";
    ShotRequest req;
    req.content = content;
    req.fromHint = true;
    auto win = PlayShot(req);
    ASSERT_TRUE(win);
    EXPECT_EQ(win->result, "win");
    EXPECT_GT(win->flightSeconds, 2.0f);
    req.fromHint = false;
    req.drag = {0, 95};
    auto lose = PlayShot(req);
    ASSERT_TRUE(lose);
    EXPECT_EQ(lose->result, "lose");

    req.content =
        R"({"elements":[{"id":0,"pos":[0,0],"scale":[1,1]},{"id":4242,"pos":[0,0],"scale":[1,1]}]})";
    std::string error;
    EXPECT_FALSE(PlayShot(req, &error));
    EXPECT_EQ(error, "the content yields no level");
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
