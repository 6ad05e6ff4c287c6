// Frames per second of a whole headless attempt at level 1 (load, aim, flight, win
// delay), for the solver's budget: frames simulated divided by wall time.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "game/gameplay/HeadlessPlay.h"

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

}  // namespace
