// Time to open the level select in the middle of the levels (three pages, eighteen
// previews built) and to run a frame with those previews on screen.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/screens/RegisterLevelSelect.h"

namespace {

void Prepare() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    vorbel::PrepareHeadlessPlay();
    vorbel::RegisterLevelSelectComponents();
    auto& store = engine::KeyValueStore::Default();
    store.Close();
    store.Open(":memory:");
    vorbel::ConfigMan::Instance().Reload();
    vorbel::PlayerMan::Instance().InitData();
    vorbel::PlayerMan::Instance().ForceSetLevel(30);  // page 5 of 10: pages 4-6 are built
    engine::EventSystem::Ensure();
}

void BM_OpenLevelSelect(benchmark::State& state) {
    Prepare();
    auto& E = engine::Engine::Get();
    for (auto _ : state) {
        E.scenes().LoadSceneNow("Vorbel_LevelScene");
        E.RunFrames(1);
    }
}
BENCHMARK(BM_OpenLevelSelect)->Unit(benchmark::kMillisecond);

void BM_LevelSelectFrame(benchmark::State& state) {
    Prepare();
    auto& E = engine::Engine::Get();
    E.scenes().LoadSceneNow("Vorbel_LevelScene");
    E.RunFrames(2);
    for (auto _ : state) E.RunFrames(1);
}
BENCHMARK(BM_LevelSelectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
