// A world built once and put back between attempts plays every built-in level exactly as
// a freshly built engine, profile and level do, after wins and losses alike.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "game/gameplay/HeadlessPlay.h"

namespace vorbel {
namespace {

void ExpectSame(const ShotResult& reused, const ShotResult& fresh) {
    EXPECT_EQ(reused.result, fresh.result);
    EXPECT_EQ(reused.step, fresh.step);
    EXPECT_EQ(reused.frames, fresh.frames);
    EXPECT_EQ(reused.flightSeconds, fresh.flightSeconds);
    EXPECT_EQ(reused.balloonsLeft, fresh.balloonsLeft);
    EXPECT_EQ(reused.ballEnd, fresh.ballEnd);
    EXPECT_EQ(reused.path, fresh.path);
}

TEST(HeadlessWorldTest, EveryBuiltInLevelPlaysAsIfBuiltAfresh) {
    engine::LogCapture quiet;  // missing art and texts are expected headless
    PrepareHeadlessPlay();
    int count = 0;
    while (engine::TemplateLibrary::Get().Exists("Prefabs/Levels/Level " + std::to_string(count + 1)))
        ++count;
    ASSERT_GE(count, 60);
    // The hint's winning shot, a drop out of the bottom, a side shot, then the win again:
    // the world is put back after a win, a loss and whatever the side shot gives.
    struct Shot {
        bool fromHint;
        engine::Vec2 drag;
    };
    const Shot shots[] = {{true, {}}, {false, {0, 95}}, {false, {60, -40}}, {true, {}}};
    for (int level = 1; level <= count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::vector<ShotResult> fresh;
        for (const Shot& s : shots) {
            ShotRequest r;
            r.level = level;
            r.fromHint = s.fromHint;
            r.drag = s.drag;
            r.maxFrames = 600;
            auto played = PlayShot(r);
            ASSERT_TRUE(played);
            fresh.push_back(*played);
        }
        ShotRequest open;
        open.level = level;
        std::string error;
        auto world = HeadlessWorld::Open(open, &error);
        ASSERT_TRUE(world) << error;
        for (size_t i = 0; i < std::size(shots); ++i) {
            SCOPED_TRACE("shot " + std::to_string(i));
            ShotRequest r = open;
            r.fromHint = shots[i].fromHint;
            r.drag = shots[i].drag;
            r.maxFrames = 600;
            auto played = world->Play(r, &error);
            ASSERT_TRUE(played) << error;
            ExpectSame(*played, fresh[i]);
        }
        EXPECT_EQ(fresh[0].result, "win");
    }
}

TEST(HeadlessWorldTest, StoppingAtTheWinStepKeepsTheResultAndTheFlight) {
    ShotRequest r;
    r.level = 1;
    r.fromHint = true;
    auto full = PlayShot(r);
    r.untilDecided = true;
    auto decided = PlayShot(r);
    ASSERT_TRUE(full && decided);
    EXPECT_EQ(decided->result, "win");
    EXPECT_EQ(decided->flightSeconds, full->flightSeconds);
    EXPECT_EQ(decided->path, full->path);
    EXPECT_EQ(decided->frames + 61, full->frames);
}

TEST(HeadlessWorldTest, ContentIsPutBackBetweenAttempts) {
    const char* content =
        R"({"elements":[{"id":0,"pos":[0.0,-300.0],"scale":[1.0,1.0]},)"
        R"({"id":1,"pos":[0.0,100.0],"scale":[1.0,1.0],"size":[72.0,100.0]}],"hints":[{"x":0,"y":-395}]})";
    ShotRequest win;
    win.content = content;
    win.fromHint = true;
    ShotRequest lose = win;
    lose.fromHint = false;
    lose.drag = {0, 95};
    auto freshWin = PlayShot(win), freshLose = PlayShot(lose);
    ASSERT_TRUE(freshWin && freshLose);
    auto world = HeadlessWorld::Open(win);
    ASSERT_TRUE(world);
    for (const ShotRequest* r : {&win, &lose, &win}) {
        auto played = world->Play(*r);
        ASSERT_TRUE(played);
        ExpectSame(*played, r == &win ? *freshWin : *freshLose);
    }
}

TEST(HeadlessWorldTest, AWorldEndsWithTheEngineReset) {
    ShotRequest r;
    r.level = 1;
    auto world = HeadlessWorld::Open(r);
    ASSERT_TRUE(world);
    ASSERT_TRUE(world->Play(r));
    ASSERT_TRUE(PlayShot(r));  // resets the engine
    EXPECT_FALSE(world->Alive());
    std::string error;
    EXPECT_FALSE(world->Play(r, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vorbel
