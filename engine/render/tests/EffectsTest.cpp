#include <gtest/gtest.h>

#include "engine/render/ParticleEffect.h"
#include "engine/render/Trail.h"
#include "engine/render/tests/RenderFixture.h"

using namespace engine;
using render_test::Near;
using render_test::RenderTest;

namespace {

ParticleEffect* Burst(Node* parent, int seed) {
    Node* n = Node::Create("Sparks", parent);
    auto* fx = n->AddComponent<ParticleEffect>();
    fx->seed = seed;
    fx->burstCount = 12;
    fx->gravity = 500;
    fx->lifetimeMin = 0.2f;
    fx->lifetimeMax = 0.5f;
    fx->sprite = "";  // plain squares: no generated art needed
    return fx;
}

}  // namespace

TEST_F(RenderTest, ParticlesAreTheSameForTheSameSeedAndDieOut) {
    ParticleEffect* a = Burst(root_, 7);
    ParticleEffect* b = Burst(root_, 7);
    ParticleEffect* c = Burst(root_, 8);
    // Six frames are 0.1 s, less than the shortest lifetime of 0.2 s, so all 12 particles are
    // still there.
    E().RunFrames(6);
    ASSERT_EQ(a->particleCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    }
    EXPECT_NE(a->particles()[0].position, c->particles()[0].position);
    Render();
    EXPECT_GT(renderer_->drawnGraphics(), 0);

    a->destroyWhenDone = true;
    // Longer than the longest lifetime of 0.5 s. From here on a points to a destroyed component
    // and must not be used.
    E().RunSeconds(0.6f);
    EXPECT_EQ(b->particleCount(), 0);
    EXPECT_FALSE(b->IsAlive());
    EXPECT_EQ(root_->Find("Sparks")->GetComponent<ParticleEffect>(), b);  // a's node is gone
    EXPECT_EQ(root_->childCount(), 2u);
}

TEST_F(RenderTest, ParticlesFallUnderGravityAndStreamWhileEmitting) {
    ParticleEffect* fx = Burst(root_, 1);
    fx->burstCount = 1;
    fx->speedMin = fx->speedMax = 0;
    fx->lifetimeMin = fx->lifetimeMax = 10;
    fx->rate = 10;
    fx->duration = 1;
    E().RunFrames(1);
    E().RunSeconds(0.5f);
    // Started at rest at the origin and stepped 31 frames: g dt^2 n(n+1)/2 below it, in
    // world units (canvas scale 0.01, so g = 5).
    const auto& first = fx->particles().front();
    const float dt = 1.0f / 60, n = 31;
    // The sum is n(n+1)/2 because each step adds speed before it moves the particle: 5 / 3600 *
    // 496 is about 0.689 units down.
    EXPECT_NEAR(first.position.y, -5.0f * dt * dt * n * (n + 1) / 2, 1e-3f);
    // One from the burst plus 10 a second for half a second.
    EXPECT_NEAR(fx->particleCount(), 6, 1);
    E().RunSeconds(1.0f);
    EXPECT_FALSE(fx->emitting());
    // Streaming stopped after 1 s, giving 1 + 10, and with lifetimes of 10 s none has died.
    EXPECT_NEAR(fx->particleCount(), 11, 1);
}

TEST_F(RenderTest, TrailFollowsItsNodeAndForgetsOldPoints) {
    Node* ball = Node::Create("Ball", root_);
    auto* trail = ball->AddComponent<Trail>();
    trail->time = 0.5f;
    trail->startWidth = 20;
    trail->startColor = trail->endColor = Color::Bytes(255, 0, 0);
    for (int i = 0; i < 20; ++i) {
        ball->SetLocalPosition({static_cast<float>(i * 10), 0, 0});
        E().Step(1.0f / 60);
    }
    // Each move of 10 units exceeds the minimum distance of 6, and 20 frames last 0.33 s, so no
    // point has reached 0.5 s.
    EXPECT_EQ(trail->pointCount(), 20);
    Render();
    EXPECT_TRUE(Near(At({95, 0}), Color::Bytes(255, 0, 0)));
    EXPECT_TRUE(Near(At({95, 30}), Color::Black()));
    trail->emitting = false;
    E().RunSeconds(0.6f);
    EXPECT_EQ(trail->pointCount(), 0);
}

// On a software canvas each particle is its sprite at its size, in its fading colour.
TEST_F(RenderTest, ParticlesShowTheirSpriteAtTheirSizeInTheirFadingColour) {
    ParticleEffect* fx = Burst(root_, 1);
    fx->burstCount = 1;
    fx->speedMin = fx->speedMax = 0;
    fx->gravity = 0;
    fx->lifetimeMin = fx->lifetimeMax = 2;
    fx->startSize = fx->endSize = 20;
    fx->atlas = "Test";
    fx->sprite = "split";           // red on the left, green on the right
    fx->SetColor({1, 0.5f, 1, 1});  // fading out in a hue that halves the green
    E().RunFrames(1);
    E().RunSeconds(1.0f);  // half its life: half faded
    Render();
    const float alpha = 1 - fx->particles().front().age / 2;
    EXPECT_TRUE(Near(At({-5, 0}), {alpha, 0, 0, 1}, 0.03f));
    EXPECT_TRUE(Near(At({5, 0}), {0, 0.5f * alpha, 0, 1}, 0.03f));
    for (Vec2 outside : {Vec2{-12, 0}, Vec2{12, 0}, Vec2{0, 12}, Vec2{0, -12}})
        EXPECT_TRUE(Near(At(outside), Color::Black())) << outside.x << "," << outside.y;
}
