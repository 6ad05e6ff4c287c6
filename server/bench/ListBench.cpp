// "/level/list" without HTTP: writing an answer of 30 levels, the store query
// alone, and the whole service (with its kept list heads), at 100 and 100k levels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "server/Answers.h"
#include "server/LevelService.h"
#include "server/SqliteLevelStore.h"
#include "server/testing/SampleLevels.h"
#include "server/testing/SeedStore.h"

namespace {

using namespace vorbel::server;

// The 30 records differ in size and text but are the same on every run, so timings of LevelsAnswer
// can be compared between runs.
std::vector<LevelRecord> ThirtyLevels() {
    std::vector<LevelRecord> levels;
    for (int i = 0; i < 30; ++i) {
        LevelRecord r;
        r.id = i + 1;
        r.playerId = 7;
        r.playerName = "Bench " + std::to_string(i);
        // Since 7 and 45 share no factor, the 30 element counts all differ and stay within 6 to
        // 50: i = 6 gives 48, i = 7 wraps round to 10.
        const std::string content = testkit::SampleLevelContent(6 + (i * 7) % 45, static_cast<uint32_t>(i));
        // Dumping a string value quotes and escapes it, so contentJson holds the content as a JSON
        // string literal, not as a nested object.
        r.contentJson = nlohmann::json(content).dump();
        r.createdAtMs = 1'700'000'000'000 + i;
        levels.push_back(std::move(r));
    }
    return levels;
}

std::string BenchPath(int levels) {
    return "/tmp/vorbel-list-bench-" + std::to_string(levels) + ".sqlite";
}

void RemoveDatabase(const std::string& path) {
    // SQLite may leave "-wal" and "-shm" files beside the database, and they must go with it.
    // Results are ignored because a missing file is fine.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

// One seeded database file per level count, kept for the whole run and removed
// at exit (100k levels take 1.6 GB).
struct SeededStores {
    std::map<int, std::unique_ptr<SqliteLevelStore>> stores;
    ~SeededStores() {
        for (auto& [levels, store] : stores) {
            // Close the database before its files are deleted under it.
            store.reset();
            RemoveDatabase(BenchPath(levels));
        }
    }
};

SqliteLevelStore& StoreWith(int levels) {
    static SeededStores seeded;
    // A count not seen before gets a null pointer here, which means "not seeded yet". Later
    // benchmarks with the same count share the store, so seeding is paid once and outside the
    // timed loops.
    auto& store = seeded.stores[levels];
    if (!store) {
        // Seeding only adds rows, so a file left by an interrupted run would end up with more
        // levels than asked for.
        RemoveDatabase(BenchPath(levels));
        testkit::SeedListedLevels(BenchPath(levels), levels);
        store = std::make_unique<SqliteLevelStore>(BenchPath(levels));
    }
    return *store;
}

void BM_LevelsAnswer(benchmark::State& state) {
    const auto levels = ThirtyLevels();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string answer = LevelsAnswer(levels);
        bytes += answer.size();
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_LevelsAnswer);

// Arguments: stored levels, list type.
void BM_ListApproved(benchmark::State& state) {
    SqliteLevelStore& store = StoreWith(static_cast<int>(state.range(0)));
    ListQuery query;
    query.list = static_cast<LevelList>(state.range(1));
    query.limit = 30;
    for (auto _ : state) {
        auto levels = store.ListApproved(query);
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(BM_ListApproved)->ArgsProduct({{100, 100'000}, {1, 2, 3, 4, 5, 6, 7}});

void BM_ServiceList(benchmark::State& state) {
    SqliteLevelStore& store = StoreWith(static_cast<int>(state.range(0)));
    ServicePolicy policy;
    policy.appSecret = "bench";
    policy.moderatorKey = "bench";
    // Built once, outside the loop, so that what the service keeps between requests carries over
    // from one iteration to the next.
    LevelService service(store, policy);
    const std::string body = R"({"limit":30,"type":1,"excludes":[3,5,7]})";
    for (auto _ : state) {
        ServiceAnswer answer = service.Handle(Endpoint::List, {body, std::nullopt, std::nullopt});
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_ServiceList)->Arg(100)->Arg(100'000);

}  // namespace
