/*
 * Goes through the level store first, for the tables and the author's id, then opens the database
 * directly to write rows with ready-made counters through one reused insert. Contents are encoded
 * once up front and shared by the rows in turn.
 */
#include "server/testing/SeedStore.h"

#include <algorithm>
#include <random>
#include <vector>

#include "server/JsonText.h"
#include "server/SqliteDatabase.h"
#include "server/SqliteLevelStore.h"
#include "server/testing/SampleLevels.h"

namespace vorbel::server::testkit {

void SeedListedLevels(const std::string& dbPath, int count) {
    int64_t author = 0;
    {
        SqliteLevelStore store(dbPath);  // schema and indexes as the server makes them
        author = store.FindOrCreatePlayer("bench-author", 3, "", 1'700'000'000'000);
    }
    // 45 contents of 6 to 50 placed elements, as the editor allows.
    std::vector<std::string> contentJson;
    for (int i = 0; i < 45; ++i) {
        contentJson.emplace_back();
        AppendJsonString(contentJson.back(), SampleLevelContent(6 + i, static_cast<uint32_t>(i)));
    }
    SqliteDatabase db(dbPath);
    // Skips waiting for the disk on this connection; a power loss midway could corrupt the file.
    db.Execute("PRAGMA synchronous = OFF");
    SqliteTransaction transaction(db);
    SqliteStatement insert(
        db.Handle(),
        "INSERT INTO levels (player_id, player_name, content_json, like_count,"
        " unlike_count, challenge_count, win_count, win_rate, like_rate, approved, deleted,"
        " recommended, created_at, updated_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 1, 0, ?10, ?11, ?11)");
    // The fixed seed gives the same counters on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < count; ++i) {
        const size_t which = static_cast<size_t>(i) % contentJson.size();
        const int64_t likes = rng() % 50, unlikes = rng() % 20;
        const int64_t starts = rng() % 3 == 0 ? 0 : rng() % 400;
        // The modulus keeps wins within 0 to starts, so the win rate never passes 1.
        const int64_t wins = starts == 0 ? 0 : rng() % (starts + 1);
        StatementUse s(insert);
        s->Bind(1, author).Bind(2, "Bench " + std::to_string(i));
        s->Bind(3, contentJson[which]).Bind(4, likes).Bind(5, unlikes).Bind(6, starts).Bind(7, wins);
        // Bound only when there were starts, avoiding 0/0; 30 wins of 120 give 0.25.
        if (starts > 0) s->Bind(8, static_cast<double>(wins) / static_cast<double>(starts));
        if (likes + unlikes > 0)
            s->Bind(9, static_cast<double>(likes) / static_cast<double>(likes + unlikes));
        // Rows 0, 100, 200 are recommended; each row is one second newer than the last.
        s->Bind(10, int64_t{i % 100 == 0}).Bind(11, int64_t{1'700'000'000'000} + i * int64_t{1000});
        s->Run();
    }
    transaction.Commit();
}

}  // namespace vorbel::server::testkit
