// Shots per second on one core, the solver's unit of work: the coarse stage's drags played
// on a simple, a middle and a late built-in level. The time to solve every level is the
// timed run `vorbel solve --all`, which prints its own totals.
#include <benchmark/benchmark.h>

#include "ShotRunner.h"
#include "engine/core/Log.h"

namespace vorbel::solver {
namespace {

void BM_SolverShots(benchmark::State& state) {
    engine::LogCapture quiet;
    std::string error;
    auto runner = ShotRunner::Open(LevelSource::BuiltIn(static_cast<int>(state.range(0))), &error);
    if (!runner) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto drags = StageDrags(DefaultStages().front(), runner->lineLen());
    size_t next = 0;
    for (auto _ : state) {
        auto outcome = runner->Run({drags[next]}, 1);
        benchmark::DoNotOptimize(outcome);
        next = (next + 1) % drags.size();
    }
    state.counters["shots_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_shot"] =
        static_cast<double>(runner->frames()) / static_cast<double>(std::max<int64_t>(1, runner->shots()));
}
BENCHMARK(BM_SolverShots)->Arg(1)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorbel::solver
