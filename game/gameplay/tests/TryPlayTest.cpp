// The try-play loop: its callback contract and timing.
#include "GameplayTestSupport.h"

#include "game/gameplay/GameComponent.h"
#include "game/gameplay/GameHelper.h"
#include "game/gameplay/LevelGenerater.h"

namespace vorbel::testing {
namespace {

using engine::Node;
using engine::Vec2;

// Builds a small level by hand and runs the loop on it, recording what the callback reports so
// that each test can check the count, the result, the path and the time.
class TryPlayTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        E().scenes().Register("TryHost", [](engine::Scene&) {});
        E().scenes().LoadSceneNow("TryHost");
        Node* canvas = Node::Create("Canvas");
        canvas->SetSizeDelta({720, 1280});
        // At this scale 100 view units make one world unit, so the start at y -300 lies 3 world
        // units below the centre.
        canvas->SetLocalScale(0.01f);
        gameView = Node::Create("GameView", canvas);
        gameView->SetSizeDelta({720, 1000});
        dotView = Node::Create("DotView", gameView);
        aimView = Node::Create("AimView", gameView);
        // Registered by name as well as instantiated, because the removal test loads "TryLevel"
        // again for its second try. The balloon is straight above the start, so a vertical shot
        // can win.
        level =
            engine::TemplateLibrary::Get()
                .AddFromText("TryLevel",
                             R"({"name":"Level","components":[{"type":"VorbelLevelComponent"}],"children":[
                        {"template":"Prefabs/LevelItems/StartPlayer","pos":[0,-300]},
                        {"template":"Prefabs/LevelItems/Balloon","pos":[0,100]}]})")
                ->Instantiate(gameView);
        loop = gameView->AddComponent<GameComponent>();
        ASSERT_TRUE(loop->Init(level, dotView, aimView, gameView,
                               [this](bool ok, const std::vector<PointConfig>* path, float time) {
                                   ++calls;
                                   success = ok;
                                   hadPath = path != nullptr;
                                   // Copied because the tests read the dots after the callback has
                                   // returned. The pointer is null when there is no path to
                                   // report.
                                   if (path) dots = *path;
                                   seconds = time;
                               }));
        Frames(1);
    }
    Vec2 ToScreenTry(Vec2 p) const {
        engine::Vec3 world = gameView->TransformPoint({p.x, p.y, 0});
        return engine::Engine::Get().camera().WorldToScreen(world.xy());
    }
    // Plays one whole gesture, with a frame after each input so that the loop sees every stage.
    // The ball flies against the drag: pulling down by 95 sends it up to the balloon, pulling up
    // sends it out of the level.
    void ShootTry(Vec2 drag) {
        Vec2 mark{0, -300};
        E().input().Press(0, ToScreenTry(mark));
        Frames(1);
        // A drag of -95 passes through about -32 and -63 before reaching its full length.
        for (int k = 1; k <= 3; ++k) {
            E().input().Move(0, ToScreenTry(mark + drag * (k / 3.0f)));
            Frames(1);
        }
        E().input().Release(0, ToScreenTry(mark + drag));
        Frames(1);
    }
    Node *gameView = nullptr, *dotView = nullptr, *aimView = nullptr, *level = nullptr;
    GameComponent* loop = nullptr;
    int calls = 0;
    bool success = false, hadPath = false;
    std::vector<PointConfig> dots;
    // Starts at -1 so that a reported time of 0 can be told from no report.
    float seconds = -1;
};

TEST_F(TryPlayTest, GivingUpBeforeTheShotReportsALoss) {
    loop->SwitchLose(true);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(success);
    EXPECT_FALSE(hadPath);
    EXPECT_EQ(seconds, 0);
    EXPECT_FALSE(loop->ndStartBall);
}

// Without force the loop stays in Aim and the callback is silent, though the start mark goes just
// as in the forced case.
TEST_F(TryPlayTest, SwitchLoseWithoutForceBeforeTheShotOnlyRemovesTheMark) {
    loop->SwitchLose(false);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(loop->gameStep, GameStep::Aim);
    EXPECT_FALSE(loop->ndStartBall);
}

TEST_F(TryPlayTest, AWinReportsThePathAndTheTimeWithTheTwoSecondDelay) {
    ShootTry({0, -95});
    ASSERT_EQ(loop->gameStep, GameStep::Start);
    int framesToWin = 0;
    // The cap ends the wait if the balloon is never hit; the assert on Win then fails instead of
    // the test hanging.
    while (loop->gameStep == GameStep::Start && framesToWin < 120) {
        Frames(1);
        ++framesToWin;
    }
    ASSERT_EQ(loop->gameStep, GameStep::Win);
    float flight = loop->fixedElpasedTime - loop->shootStartTime;
    // Checking at 1.9 s and again at 2.1 s brackets the two-second delay from both sides.
    Seconds(1.9f);
    EXPECT_EQ(calls, 0);
    Seconds(0.2f);
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(success);
    // The reported time includes the delay; the tolerance is two and a half frames at 60 per
    // second.
    EXPECT_NEAR(seconds, flight + 2.0f, 2.5f / 60);
    ASSERT_FALSE(dots.empty());
    // The path begins where the drag was released: -300 - 95 = -395.
    EXPECT_EQ(dots.front(), (PointConfig{0, -395}));
    for (size_t i = 1; i < dots.size(); ++i) {
        float dx = static_cast<float>(dots[i].x - dots[i - 1].x),
              dy = static_cast<float>(dots[i].y - dots[i - 1].y);
        // Distance is measured in a straight line, so a step of (6, 8), which is 10 long, would
        // fail.
        EXPECT_GT(std::sqrt(dx * dx + dy * dy), 11.0f);
    }
    // Obstacles keep moving and nothing else is reported after the end.
    Seconds(1);
    EXPECT_EQ(calls, 1);
}

// A host that removes the try and starts another (a review restart, a headless replay)
// while the old one waits to report its win hears nothing more from the old one, at
// either of its two delayed steps.
TEST_F(TryPlayTest, ARemovedTryNeverReportsItsWin) {
    for (float removedAfter : {0.5f, 1.5f}) {
        calls = 0;
        ShootTry({0, -95});
        for (int f = 0; f < 120 && loop->gameStep == GameStep::Start; ++f) Frames(1);
        ASSERT_EQ(loop->gameStep, GameStep::Win);
        // Together with the 2.5 s below, at least 3 s pass after the win, well beyond the moment a
        // live try would have reported.
        Seconds(removedAfter);
        // From here the old level and loop pointers must not be used until both are replaced
        // below.
        Node::DestroyImmediate(level);
        loop->Destroy();
        gameView->RemoveComponent(loop);
        Seconds(2.5f);
        EXPECT_EQ(calls, 0) << "removed " << removedAfter << " s after the last balloon";
        // The next try, on a level of its own.
        level = engine::TemplateLibrary::Get().Load("TryLevel")->Instantiate(gameView);
        loop = gameView->AddComponent<GameComponent>();
        ASSERT_TRUE(loop->Init(level, dotView, aimView, gameView,
                               [this](bool, const std::vector<PointConfig>*, float) { ++calls; }));
        Frames(1);
    }
}

TEST_F(TryPlayTest, FallingOutReportsALossOnce) {
    // An exact count after 3 s also catches a loss reported again while the ball keeps falling.
    ShootTry({0, 95});
    Seconds(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(success);
    EXPECT_EQ(loop->gameStep, GameStep::End);
}

TEST_F(TryPlayTest, LevelObjectsReachTheLiveLoopAndNothingOnceItIsGone) {
    GameHelper& helper = GameHelper::Instance();
    EXPECT_EQ(ShotLoop::Live(), &loop->shot);
    {
        // Live follows the newest loop and must return to the earlier one when this scope ends,
        // not to null.
        ShotLoop other;  // a newer loop takes over while it lives
        EXPECT_EQ(ShotLoop::Live(), &other);
    }
    EXPECT_EQ(ShotLoop::Live(), &loop->shot);
    EXPECT_FLOAT_EQ(helper.GetSprintMulti(), 1.5f);
    EXPECT_FALSE(helper.IsShooted());
    // Even a pull of 10 units counts as a shot.
    ShootTry({0, -10});
    EXPECT_TRUE(helper.IsShooted());
    // The failure reaches the callback within this call; no frame is run before the checks.
    helper.OnGameFailed(loop->ball());
    EXPECT_EQ(loop->gameStep, GameStep::End);
    EXPECT_EQ(calls, 1);
    // Destroying the canvas takes the view and its loop along, and the next frame lets the removal
    // finish. Only the fixture's own counter may be read after that, not loop or level.
    Node::Destroy(gameView->parent());
    Frames(1);
    EXPECT_EQ(ShotLoop::Live(), nullptr);
    EXPECT_FALSE(helper.IsShooted());
    helper.OnGameSuccess();  // reported by a balloon of a level already gone: ignored
    helper.OnGameFailed(nullptr);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vorbel::testing
