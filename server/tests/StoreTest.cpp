#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "server/PgDatabase.h"
#include "server/tests/ServerFixture.h"

namespace vorbel::server {
namespace {

// A store of each kind, without the HTTP server.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        // A file of its own: the cases run at once in separate processes.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path_ = ::testing::TempDir() + "vorbel-store-" + std::to_string(getpid()) + "-" +
                std::regex_replace(test, std::regex("[^A-Za-z0-9]"), "_") + ".sqlite";
        Remove();
        std::string skip;
        store_ = OpenStore(GetParam(), path_, skip);
        if (!store_) GTEST_SKIP() << skip;
    }
    void TearDown() override {
        store_.reset();
        Remove();
    }
    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path_ + suffix).c_str());
    }

    // Listed levels, one millisecond apart.
    std::vector<int64_t> AddListed(int count) {
        const int64_t author = store_->FindOrCreatePlayer("device", 3, "", 1);
        const std::string content = testkit::SampleLevelContent(6, 1);
        std::vector<int64_t> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(store_->AddLevel({author, "Author", content, 1000 + i}));
            store_->Review(ids.back(), true, false);
        }
        return ids;
    }

    std::string path_;
    std::unique_ptr<LevelStore> store_;
};

// Counts from many threads at once, committed together, each counted once, and a
// count of a missing level among them answered as such.
TEST_P(StoreTest, CountsArrivingTogetherAreEachCountedOnce) {
    const std::vector<int64_t> ids = AddListed(2);
    constexpr int kThreads = 8, kEach = 25;
    std::atomic<int> missing{0}, refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const LevelCounter counter = i % 2 == 0 ? LevelCounter::Challenge : LevelCounter::Win;
                if (!store_->AddToCounter(ids[static_cast<size_t>(t % 2)], counter)) ++refused;
            }
            if (!store_->AddToCounter(ids.back() + 1000, LevelCounter::Like)) ++missing;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(missing, kThreads);
    ListQuery query;
    query.list = LevelList::Newest;
    int64_t starts = 0, wins = 0;
    for (const LevelRecord& level : store_->ListApproved(query)) {
        starts += level.challengeCount;
        wins += level.winCount;
    }
    EXPECT_EQ(starts, kThreads * ((kEach + 1) / 2));
    EXPECT_EQ(wins, kThreads * (kEach / 2));
}

// The server's own Random draw: every listed id, and rows of drawn ids that are
// still listed, in the drawn order.
TEST_P(StoreTest, ListedIdsAndTheRowsOfDrawnOnes) {
    const std::vector<int64_t> ids = AddListed(5);
    store_->Review(ids[1], false, true);  // rejected
    EXPECT_EQ(store_->ListedIds(), (std::vector<int64_t>{ids[0], ids[2], ids[3], ids[4]}));
    std::vector<int64_t> rows;
    for (const LevelRecord& level : store_->ListedLevels({ids[4], ids[1], ids[0], ids[4] + 100, ids[2]})) {
        EXPECT_FALSE(level.contentJson.empty());
        rows.push_back(level.id);
    }
    EXPECT_EQ(rows, (std::vector<int64_t>{ids[4], ids[0], ids[2]}));
}

TEST_P(StoreTest, RandomDrawsDistinctListedLevelsOutsideTheExcludes) {
    const std::vector<int64_t> ids = AddListed(300);
    store_->Review(ids[150], false, true);  // rejected: never drawn
    ListQuery query;
    query.list = LevelList::Random;
    query.limit = 30;
    query.excludes.assign(ids.begin(), ids.begin() + 100);
    std::set<int64_t> seen;
    for (int draw = 0; draw < 5; ++draw) {
        std::set<int64_t> drawn;
        for (const LevelRecord& level : store_->ListApproved(query)) {
            EXPECT_GE(level.id, ids[100]) << "excluded level drawn";
            EXPECT_NE(level.id, ids[150]) << "rejected level drawn";
            EXPECT_TRUE(level.approved);
            EXPECT_FALSE(level.contentJson.empty());
            drawn.insert(level.id);
        }
        EXPECT_EQ(drawn.size(), 30u) << "a full sample of distinct levels";
        seen.insert(drawn.begin(), drawn.end());
    }
    EXPECT_GT(seen.size(), 30u) << "every draw gave the same levels";

    // Fewer levels left than asked for: all of them.
    query.excludes.assign(ids.begin(), ids.end() - 5);
    std::vector<int64_t> rest;
    for (const LevelRecord& level : store_->ListApproved(query)) rest.push_back(level.id);
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, std::vector<int64_t>(ids.end() - 5, ids.end()));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         StoreName);

// The server logs which database it uses; user names and passwords stay out.
TEST(PostgresUrl, IsRecognisedAndLoggedWithoutCredentials) {
    struct Case {
        const char* url;
        bool postgres;
        const char* logged;
    };
    const Case cases[] = {
        {"postgresql://db.example/levels", true, "postgresql://db.example/levels"},
        {"postgresql://vorbel:s3cret@db.example:5433/levels", true, "postgresql://db.example:5433/levels"},
        {"postgres://vorbel@db.example", true, "postgres://db.example"},
        {"postgresql://db.example/levels?password=s3cret&sslmode=require", true,
         "postgresql://db.example/levels"},
        {"postgresql://a:b@c@db.example/levels", true, "postgresql://db.example/levels"},
        {"levels.sqlite", false, nullptr},
        {"file:postgresql://x", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPostgresUrl(c.url), c.postgres) << c.url;
        if (c.logged) {
            EXPECT_EQ(RedactedPostgresUrl(c.url), c.logged) << c.url;
        }
    }
}

// PostgreSQL alone: the plans of the lists, and the schema version.
class PgStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::TemporaryPostgres& pg = testkit::TemporaryPostgres::Shared();
        if (!pg.available()) GTEST_SKIP() << "PostgreSQL unavailable: " << pg.problem();
        conninfo_ = pg.NewDatabase();
    }
    std::string conninfo_;
};

TEST_F(PgStoreTest, EveryOrderedListIsReadInIndexOrderWithoutSorting) {
    PgLevelStore store(conninfo_);
    // Plans depend on the table's statistics: a lobby of 20k levels, a third never started.
    PgConnection db(conninfo_);
    db.Execute(
        "INSERT INTO players (device_id, platform, created_at) VALUES ('d', 3, 0);"
        "INSERT INTO levels (player_id, player_name, content_json, like_count, unlike_count,"
        " challenge_count, win_count, win_rate, like_rate, approved, recommended, created_at, updated_at)"
        " SELECT 1, 'n', '\"{}\"', i % 50, i % 7, s, s / 3, CASE WHEN s > 0 THEN (s / 3)::float8 / s "
        "END,"
        " (i % 50)::float8 / (i % 50 + i % 7 + 1), i % 5 <> 0, i % 100 = 0, i, i"
        " FROM generate_series(1, 20000) AS i, LATERAL (SELECT CASE WHEN i % 3 = 0 THEN 0 ELSE i % 400 END "
        "AS s) AS c;"
        "ANALYZE levels");
    for (LevelList list : {LevelList::Recommend, LevelList::LikeSort, LevelList::Newest, LevelList::Relax,
                           LevelList::MostPlayed, LevelList::MostHard}) {
        const std::string plan = store.ExplainList(list);
        EXPECT_EQ(plan.find("Sort"), std::string::npos) << static_cast<int>(list) << "\n" << plan;
        EXPECT_NE(plan.find("Index"), std::string::npos) << static_cast<int>(list) << "\n" << plan;
    }
}

TEST_F(PgStoreTest, TheFirstSchemaIsMigratedToContentStoredOnce) {
    int64_t id = 0;
    {
        PgLevelStore store(conninfo_);
        const int64_t author = store.FindOrCreatePlayer("device", 3, "", 1);
        id = store.AddLevel({author, "Author", testkit::SampleLevelContent(6, 1), 5});
        store.Review(id, true, false);
    }
    {
        // Back to the first schema, which kept a plain copy of the content beside it.
        PgConnection db(conninfo_);
        db.Execute(
            "ALTER TABLE levels ADD COLUMN content TEXT NOT NULL DEFAULT '{}';"
            "UPDATE vorbel_schema SET version = 1");
    }
    PgLevelStore store(conninfo_);
    ListQuery query;
    query.list = LevelList::Newest;
    const auto levels = store.ListApproved(query);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].id, id);
    PgConnection db(conninfo_);
    db.Prepare("contentColumns",
               "SELECT count(*) FROM information_schema.columns WHERE table_name = 'levels' AND column_name "
               "= 'content'");
    EXPECT_EQ(db.Run("contentColumns", {}).Int(0, 0), 0);
    db.Prepare("version", "SELECT version FROM vorbel_schema");
    EXPECT_EQ(db.Run("version", {}).Int(0, 0), kPgSchemaVersion);
}

TEST_F(PgStoreTest, ASchemaNewerThanTheServerIsRefused) {
    { PgLevelStore store(conninfo_); }
    { PgLevelStore again(conninfo_); }  // an up-to-date schema opens as it is
    PgConnection db(conninfo_);
    db.Execute("UPDATE vorbel_schema SET version = 99");
    EXPECT_THROW(PgLevelStore store(conninfo_), StoreError);
}

}  // namespace
}  // namespace vorbel::server
