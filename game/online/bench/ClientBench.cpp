// The game's side of a "/level/list" fetch of 30 levels against the real server on
// loopback: record, post, answer parsed into ServerLevelConfig, callback in a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/online/HttpMan.h"
#include "game/online/HttpManager.h"
#include "game/online/LevelServiceRecords.h"
#include "server/testing/LoopbackServer.h"
#include "server/testing/SampleLevels.h"

namespace {

using namespace vorbel;

using server::testkit::LoopbackServer;
constexpr const char* kAppSecret = LoopbackServer::kAppSecret;

// The first argument takes thirty different values between 6 (i = 0) and 49 (i = 19, where 133 %
// 45 = 43); the second is the loop index, so no two levels are requested with the same numbers.
std::vector<std::string> ThirtyLevels() {
    std::vector<std::string> contents;
    for (int i = 0; i < 30; ++i)
        contents.push_back(server::testkit::SampleLevelContent(6 + (i * 7) % 45, static_cast<uint32_t>(i)));
    return contents;
}

// The engine is reset before HttpMan is configured, because a reset can replace the managers and
// their settings with them. The played list is empty, so the fetch excludes no level and all
// thirty can come back.
void Prepare(const LoopbackServer& server) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine::Get().Reset();
    engine::Engine::Get().scenes().Register("Empty", [](engine::Scene&) {});
    engine::Engine::Get().scenes().LoadSceneNow("Empty");
    HttpMan::Instance().SetServiceEndpoint({"http://127.0.0.1", std::to_string(server.port()), kAppSecret});
    HttpMan::PlayerLink link;
    link.playedChallengeList = [] { return std::vector<int32_t>{}; };
    HttpMan::Instance().SetPlayerLink(link);
}

// Argument: requests in flight at once.
void BM_FetchLevels(benchmark::State& state) {
    // Static, because the framework may enter this function several times, for each argument and
    // while it settles the iteration count; the server is started only once.
    static LoopbackServer server(ThirtyLevels());
    Prepare(server);
    const int overlap = static_cast<int>(state.range(0));
    int64_t failures = 0;
    for (auto _ : state) {
        // The callbacks hold references to this counter, so the iteration must not end before the
        // stepping loop has seen it reach zero.
        int pending = overlap;
        for (int i = 0; i < overlap; ++i) {
            HttpMan::Instance().FetchLevels(LevelType::Newest, 30, [&](bool ok, const auto& levels) {
                if (!ok || !levels || levels->size() != 30) ++failures;
                --pending;
            });
        }
        while (pending > 0) engine::Engine::Get().Step(0.0f);  // frames as fast as they come
    }
    state.counters["failures"] = static_cast<double>(failures);
    // One item is one request, not one level: with 8 in flight, each iteration counts 8.
    state.SetItemsProcessed(state.iterations() * overlap);
}
// Rates use wall-clock time, since a request spends part of its life outside this thread's own
// work.
BENCHMARK(BM_FetchLevels)->Arg(1)->Arg(8)->UseRealTime();

// Reading the answer alone (about 60 KB for 30 levels).
void BM_ParseThirtyLevels(benchmark::State& state) {
    static LoopbackServer server(ThirtyLevels());
    Prepare(server);
    std::optional<std::string> body;
    // The answer is fetched once, ahead of the timed loop, so that only the parsing is measured.
    HttpManager::Instance().DoPost("http://127.0.0.1:" + std::to_string(server.port()) + "/level/list",
                                   R"({"limit":30,"type":3,"excludes":[]})",
                                   [&](bool, const std::string& text) { body = text; });
    while (!body) engine::Engine::Get().Step(0.0f);
    for (auto _ : state) {
        auto parsed = protocol::ParseFetchLevelsResult(*body);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body->size()));
}
BENCHMARK(BM_ParseThirtyLevels);

}  // namespace
