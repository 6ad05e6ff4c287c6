/*
 * Drives tweens frame by frame on an engine without a window and checks when callbacks run, what
 * ends a tween early, and where values come to rest. Frames last 1/60 s, so frame counts stand for
 * times. Checks sit a frame or so away from the exact moment, because summed frame times are
 * rounded.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/scene/Node.h"
#include "engine/time/Tween.h"

using namespace engine;

class TweenTest : public EngineTest {};

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
    Node* n = Node::Create("N");
    int calls = 0;
    Tweens::DelayedCall(n, 1.0f, [&] { ++calls; });
    // 59 frames are about 0.983 s, just short of the delay, and the next two bring it to about
    // 1.017 s.
    E().RunFrames(59);
    EXPECT_EQ(calls, 0);
    E().RunFrames(2);
    EXPECT_EQ(calls, 1);
    E().RunFrames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, OwnerGoneDropsPendingSteps) {
    E().scenes().Register("Next", [](Scene&) {});
    Node* destroyed = Node::Create("Destroyed");
    Node* scene = Node::Create("SceneNode");
    int calls = 0;
    Tweens::DelayedCall(destroyed, 0.5f, [&] { ++calls; });
    Tweens::NewSequence(scene).AppendInterval(0.5f).AppendCallback([&] { ++calls; });
    // The two owners go in different ways: one is destroyed directly, the other goes with its
    // scene. Both must drop the pending call.
    Node::Destroy(destroyed);
    E().scenes().LoadScene("Next");
    E().RunFrames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(E().tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroStandsStillUnlessUnscaled) {
    Node* n = Node::Create("N");
    int scaled = 0, unscaled = 0;
    Tweens::DelayedCall(n, 0.5f, [&] { ++scaled; });
    Tweens::DelayedCall(n, 0.5f, [&] { ++unscaled; }).SetUnscaled();
    E().time().timeScale = 0;
    E().RunFrames(120);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    E().time().timeScale = 1;
    // The scaled call gained nothing during the pause, so it still needs its full 0.5 s: 30
    // frames, plus one for rounding.
    E().RunFrames(31);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, ElasticDialogSequenceEndsAtRestAfterTwoTenths) {
    Node* dlg = Node::Create("Dialog");
    dlg->SetLocalScale({0.8f, 0.8f, 1});
    // The parts add up to 0.066 + 0.05 + 0.084 = 0.2 s, which is twelve frames.
    Tweens::NewSequence(dlg)
        .Append(Tweens::Scale(dlg, {1.05f, 1.05f, 1}, 0.066f).SetEase(Ease::OutElastic))
        .Append(Tweens::Scale(dlg, {0.98f, 0.98f, 1}, 0.05f).SetEase(Ease::OutElastic))
        .Append(Tweens::Scale(dlg, {1, 1, 1}, 0.084f).SetEase(Ease::OutElastic));
    float peak = 0;
    for (int i = 0; i < 12; ++i) {  // 0.2 s at 60 Hz
        E().Step(1 / 60.0f);
        peak = std::max(peak, dlg->localScale().x);
    }
    EXPECT_GT(peak, 1.0f);
    // One more frame covers the case where twelve rounded steps fall just short of 0.2 s.
    E().Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(dlg->localScale().x, 1.0f);
    EXPECT_EQ(E().tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceOrderJoinAndLoops) {
    Node* n = Node::Create("N");
    std::vector<std::string> log;
    Tweens::NewSequence(n)
        .Append(Tweens::ScaleY(n, 1.2f, 0.1f))
        .AppendCallback([&] { log.push_back("up " + std::to_string(n->localScale().y)); })
        .Append(Tweens::ScaleY(n, 1.0f, 0.1f))
        .AppendCallback([&] { log.push_back("down " + std::to_string(n->localScale().y)); })
        .SetLoops(2);
    // One pass takes 0.2 s and two take 0.4 s, so a third pass would show in the log.
    E().RunSeconds(1.0f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"up 1.200000", "down 1.000000", "up 1.200000", "down 1.000000"}));

    float value = 0;
    Tweens::Value(n, 0, 10, 1.0f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    // The first second climbs to 10 and the next half second comes back to 5. One frame moves the
    // value by about 0.17, which the tolerance covers.
    E().RunSeconds(1.5f);
    EXPECT_NEAR(value, 5.0f, 0.2f);  // halfway back down
    // An endless tween does not finish by itself, so it is ended through its owner.
    Tweens::KillOwnedBy(n);
    E().Step(1 / 60.0f);
    EXPECT_EQ(E().tweens().ActiveCount(), 0u);
}
