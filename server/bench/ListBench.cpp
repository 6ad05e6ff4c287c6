// The two halves of a "/level/list" request for 30 levels, without HTTP: the
// store query and writing the answer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "server/Answers.h"
#include "server/SqliteLevelStore.h"
#include "server/testing/SampleLevels.h"

namespace {

std::vector<vorbel::server::LevelRecord> ThirtyLevels() {
    std::vector<vorbel::server::LevelRecord> levels;
    for (int i = 0; i < 30; ++i) {
        vorbel::server::LevelRecord r;
        r.id = i + 1;
        r.playerId = 7;
        r.playerName = "Bench " + std::to_string(i);
        const std::string content =
            vorbel::server::testkit::SampleLevelContent(6 + (i * 7) % 45, static_cast<uint32_t>(i));
        r.contentJson = nlohmann::json(content).dump();
        r.createdAtMs = 1'700'000'000'000 + i;
        levels.push_back(std::move(r));
    }
    return levels;
}

void BM_LevelsAnswer(benchmark::State& state) {
    const auto levels = ThirtyLevels();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string answer = vorbel::server::LevelsAnswer(levels);
        bytes += answer.size();
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_LevelsAnswer);

// Argument 0: in-memory database; 1: a WAL file in the temporary folder.
void BM_ListApproved(benchmark::State& state) {
    const std::string path = state.range(0) == 0 ? ":memory:" : "/tmp/vorbel-list-bench.sqlite";
    if (state.range(0) != 0) {
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    }
    vorbel::server::SqliteLevelStore store(path);
    const int64_t player = store.FindOrCreatePlayer("bench", 3, "", 0);
    for (const auto& level : ThirtyLevels()) {
        const std::string content = nlohmann::json::parse(level.contentJson).get<std::string>();
        const int64_t id = store.AddLevel({player, level.playerName, content, level.createdAtMs});
        store.Review(id, true, false);
    }
    vorbel::server::ListQuery query;
    query.list = vorbel::server::LevelList::Recommend;
    query.limit = 30;
    for (auto _ : state) {
        auto levels = store.ListApproved(query);
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(BM_ListApproved)->Arg(0)->Arg(1);

}  // namespace
