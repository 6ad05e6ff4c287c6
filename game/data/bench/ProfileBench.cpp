// What one saving profile operation costs: the whole profile is written each time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "engine/storage/KeyValueStore.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerInfoJson.h"

using namespace vorbel;

namespace {

// A long-played profile: every built-in level counted, many challenge levels.
PlayerInfo PlayedProfile() {
    PlayerInfo p = PlayerInfo::CreateDefault();
    p.level = 61;
    for (int i = 1; i <= 60; ++i) {
        // Counts cycle through 1 to 7: level 6 gets 7 and level 7 gets 1.
        p.levelCountMap[i] = i % 7 + 1;
        // Only each fifth level is true, but the false ones are stored too, so the map has 60
        // entries.
        p.keyCollectedMap[i] = i % 5 == 0;
        p.itemUseDict[ItemType::HINT][i] = true;
    }
    for (int i = 1; i <= 25; ++i) p.allSkinMap[ItemType::SKIN][i] = true;
    for (int i = 0; i < 300; ++i) {
        p.playedChallengeList.push_back(1000 + i);
        p.likedMap[1000 + i] = true;
    }
    p.playerName = "A player";
    return p;
}

void BM_WritePlayedProfile(benchmark::State& state) {
    // Built outside the loop, so only the writing is timed.
    const PlayerInfo p = PlayedProfile();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = WritePlayerInfo(p);
        bytes = text.size();
        // Keeps the compiler from dropping the otherwise unused text.
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WritePlayedProfile);

void BM_ReadPlayedProfile(benchmark::State& state) {
    // The text is prepared once, leaving only the parsing in the measurement.
    const std::string text = WritePlayerInfo(PlayedProfile());
    for (auto _ : state) benchmark::DoNotOptimize(ReadPlayerInfo(text));
}
BENCHMARK(BM_ReadPlayedProfile);

// The text plus its durable write, as FlushToStorage does it.
void BM_SavePlayedProfile(benchmark::State& state) {
    const PlayerInfo p = PlayedProfile();
    // The process id keeps benchmarks running side by side from sharing one database file.
    const auto path =
        std::filesystem::temp_directory_path() / ("vorbel-bench-" + std::to_string(::getpid()) + ".db");
    {
        engine::KeyValueStore store;
        store.Open(path.string());
        for (auto _ : state) store.SetString("vorbel_player_key", WritePlayerInfo(p));
    }
    // The inner scope has ended, so the store is destroyed before its file is removed.
    std::filesystem::remove(path);
}
BENCHMARK(BM_SavePlayedProfile);

}  // namespace
