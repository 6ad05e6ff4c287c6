// Frames per second of a whole headless attempt at level 1 (load, aim, flight, win
// delay), for the solver's budget: frames simulated divided by wall time; and the cost
// of one frame of a busy level in flight.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/ports/ProgressionPort.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/VorbelGameScene.h"

namespace {

void BM_LevelOneShot(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    vorbel::ShotRequest req;
    req.level = 1;
    req.drag = {0, -95};
    int64_t frames = 0;
    for (auto _ : state) {
        auto r = vorbel::PlayShot(req);
        if (!r) {
            state.SkipWithError("level 1 cannot be played");
            break;
        }
        frames += r->frames + 8;  // the load and aiming frames too
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelOneShot)->Unit(benchmark::kMillisecond);

// One frame (physics step and game logic) of a 53-element level while the ball flies:
// springs, speed and anti-gravity zones, moving and spinning walls, 20 balloons.
namespace busy {

using Json = nlohmann::json;

Json Item(const char* t, float x, float y) {
    return Json{{"template", std::string("Prefabs/LevelItems/") + t}, {"pos", {x, y}}};
}
Json Sized(const char* t, float x, float y, float w, float h) {
    Json j = Item(t, x, y);
    j["size"] = {w, h};
    return j;
}

std::string Level() {
    Json c = Json::array();
    c.push_back(Item("StartPlayer", 0, -200));
    // A closed box keeps the ball flying; the pieces outside it are never reached.
    c.push_back(Sized("Wall", 0, -330, 500, 30));
    c.push_back(Sized("Wall", 0, 230, 500, 30));
    c.push_back(Sized("WallVertical", -250, -50, 30, 560));
    c.push_back(Sized("WallVertical", 250, -50, 30, 560));
    c.push_back(Sized("WallVertical", -345, 0, 30, 1000));
    c.push_back(Sized("WallVertical", 345, 0, 30, 1000));
    c.push_back(Item("Spring", -150, -290));
    c.push_back(Item("Spring", 150, -290));
    c.push_back(Item("SpeedUp", -150, 50));
    Json down = Item("SpeedUp", 150, 50);
    down["rot"] = 180;
    c.push_back(down);
    c.push_back(Sized("Anti", 0, 150, 200, 100));
    c.push_back(Sized("Anti2", -150, -150, 100, 100));
    c.push_back(Sized("WallMove", 0, -100, 120, 20));
    c.push_back(Sized("WallSwing", 0, 0, 100, 20));
    for (int i = 0; i < 4; ++i) {
        Json spin = Sized("Block", -180.0f + 120 * i, 120, 40, 40);
        spin["components"] = {{{"type", "EnemyRotation"}, {"rotationSpeed", 45 + 10 * i}}};
        c.push_back(spin);
    }
    for (int i = 0; i < 20; ++i)
        c.push_back(Item("Balloon", -300.0f + (i % 10) * 66, 300.0f + (i / 10) * 100));
    for (int i = 0; i < 8; ++i) c.push_back(Sized("Block", -300.0f + i * 85, -420, 40, 40));
    for (int i = 0; i < 6; ++i) {
        Json circle = Item("Circle", -280.0f + i * 110, 470);
        circle["scale"] = {0.4, 0.4};
        c.push_back(circle);
    }
    Json level{{"name", "Level 950"}, {"components", {{{"type", "VorbelLevelComponent"}}}}, {"children", c}};
    return level.dump();
}

}  // namespace busy

void BM_BusyLevelFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    vorbel::PrepareHeadlessPlay();
    engine::Engine& E = engine::Engine::Get();
    E.Reset();
    auto& store = engine::KeyValueStore::Default();
    store.Close();
    store.Open(":memory:");
    vorbel::ConfigMan::Instance().Reload();
    vorbel::PlayerMan::Instance().InitData();
    // Built-in levels are found by position in the level table: make room for 950.
    auto& table = vorbel::ConfigMan::Instance().levelConfigs;
    table.resize(950);
    for (size_t i = 0; i < table.size(); ++i) table[i].id = static_cast<int32_t>(i + 1);
    engine::TemplateLibrary::Get().AddFromText("Prefabs/Levels/Level 950", busy::Level());
    vorbel::Progression().Run().currentLevel = 950;
    E.scenes().LoadSceneNow("Vorbel_GameScene");
    E.RunFrames(2);
    vorbel::VorbelGameScene* scene = vorbel::VorbelGameScene::Instance;
    if (!scene || !scene->ball()) {
        state.SkipWithError("the busy level cannot be played");
        return;
    }
    auto toScreen = [&](engine::Vec2 p) {
        return E.camera().WorldToScreen(scene->ndGameView->TransformPoint({p.x, p.y, 0}).xy());
    };
    engine::Vec2 mark = scene->ndStartBall->localPosition().xy();
    E.input().Press(0, toScreen(mark));
    E.Step(1.0f / 60);
    E.input().Move(0, toScreen(mark + engine::Vec2{-40, -85}));
    E.Step(1.0f / 60);
    E.input().Release(0, toScreen(mark + engine::Vec2{-40, -85}));
    E.Step(1.0f / 60);
    for (auto _ : state) {
        E.Step(1.0f / 60);
        if (scene->gameStep != vorbel::GameStep::Start) {
            state.SkipWithError("the flight ended");
            break;
        }
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    E.Reset();
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
