// Physics steps per second of a level-sized scene: 50 colliders (walls, blocks, pegs,
// trigger zones, kinematic spinners) and one ball flying around inside them.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/bench/BenchPieces.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;
using bench::Box;
using bench::Spinner;

void BuildLevel() {
    // 4 walls, 30 blocks, 8 pegs, 4 trigger zones, 4 kinematic spinners = 50 colliders.
    Box({0, -6.4f}, {7.2f, 0.2f});
    Box({0, 6.4f}, {7.2f, 0.2f});
    Box({-3.6f, 0}, {0.2f, 12.8f});
    Box({3.6f, 0}, {0.2f, 12.8f});
    // Six columns by five rows: i = 29 lands in column 5, row 4, at (3, 1.4). The 17 degree steps
    // give the blocks varied angles.
    for (int i = 0; i < 30; ++i) Box({-3 + (i % 6) * 1.2f, -5 + (i / 6) * 1.6f}, {0.4f, 0.15f}, i * 17.0f);
    for (int i = 0; i < 8; ++i) {
        Node* peg = Node::Create("Peg");
        peg->SetPosition({-2.8f + i * 0.8f, 4.5f, 0});
        peg->AddComponent<CircleCollider2D>()->radius = 0.12f;
    }
    for (int i = 0; i < 4; ++i) Box({-2.4f + i * 1.6f, 3.2f}, {0.8f, 0.6f}, 0, true);
    for (int i = 0; i < 4; ++i) {
        Node* bar = Box({-2.4f + i * 1.6f, 2.2f}, {1.0f, 0.1f});
        bar->AddComponent<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
        // The four bars turn at 60, 90, 120 and 150 degrees per second.
        bar->AddComponent<Spinner>()->degreesPerSecond = 60.0f + 30 * i;
    }
    Node* ball = Node::Create("Ball");
    ball->SetPosition({0.1f, 0, 0});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->radius = 0.2f;
    circle->bounciness = 0.9f;
    circle->Refresh();
    auto* rb = ball->AddComponent<Rigidbody2D>();
    // The ball starts at about 16.6 units per second, or 0.28 per step, which is more than the
    // thickness of a wall (0.2) or a block (0.15).
    rb->SetContinuous(true);
    rb->SetVelocity({9, 14});
}

// The scene is built before the timed loop, so loading is not measured. Reset on both sides keeps
// this level apart from whatever runs before or after it.
void BM_LevelStep(benchmark::State& state) {
    Engine& engine = Engine::Get();
    engine.Reset();
    engine.scenes().Register("Bench", [](Scene&) { BuildLevel(); });
    engine.scenes().LoadSceneNow("Bench");
    for (auto _ : state) engine.Step(1.0f / 60.0f);  // one physics step per frame
    // One item is one step, so the reported items per second are steps per second.
    state.SetItemsProcessed(state.iterations());
    // Read before the final Reset, while the level is still loaded.
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::Get().world().GetBodyCount());
    engine.Reset();
}
BENCHMARK(BM_LevelStep);

}  // namespace
