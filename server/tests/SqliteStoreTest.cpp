/*
 * Runs the SQLite store on a real file and checks what its callers do not see: query plans, file
 * permissions and the migration of old schemas. The store and a plain SqliteDatabase connection
 * meet only through the file at path_. The plain connection inspects what the store created, or
 * prepares a file for the store to open. Order matters: a store must have made the tables before
 * their plans can be read, while the migration test builds the old tables before any store opens
 * the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "server/JsonText.h"
#include "server/SqliteDatabase.h"
#include "server/SqliteLevelStore.h"
#include "server/SqliteListQueries.h"
#include "server/SqliteSchema.h"
#include "server/testing/SampleLevels.h"

namespace vorbel::server {
namespace {

// A database file of its own in the temporary folder, removed afterwards.
class SqliteStoreTest : public ::testing::Test {
protected:
    // The test's name in the path keeps cases that run in parallel apart. Removing first matters
    // when an earlier run was killed before TearDown: the migration test creates its tables itself
    // and would fail on existing ones.
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = ::testing::TempDir() + "vorbel-store-" + test->name() + ".sqlite";
        Remove();
    }
    void TearDown() override { Remove(); }
    // The -wal and -shm files belong to the database beside them and must go with it. A file that
    // does not exist just makes std::remove return an error, which is ignored.
    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path_ + suffix).c_str());
    }

    // Listed levels, one millisecond apart.
    static std::vector<int64_t> AddListed(SqliteLevelStore& store, int count) {
        const int64_t author = store.FindOrCreatePlayer("device", 3, "", 1);
        const std::string content = testkit::SampleLevelContent(6, 1);
        std::vector<int64_t> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(store.AddLevel({author, "Author", content, 1000 + i}));
            store.Review(ids.back(), true, false);
        }
        return ids;
    }

    // EXPLAIN QUERY PLAN describes the query without running it, so its parameters can stay
    // unbound. Column 3 of each row is the readable detail; the newline after each lets a caller
    // cut the plan into steps.
    static std::string Plan(SqliteDatabase& db, const char* sql) {
        SqliteStatement s(db.Handle(), std::string("EXPLAIN QUERY PLAN ") + sql);
        std::string plan;
        while (s.Step()) plan += s.Text(3) + "\n";
        return plan;
    }

    // Permission bits only, without the file type. A missing file gives 0, which fails a
    // comparison with 0600 just as wrong permissions do.
    static mode_t Mode(const std::string& file) {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) return 0;
        return st.st_mode & 0777;
    }

    std::string path_;
};

TEST_F(SqliteStoreTest, EveryListIsReadInIndexOrderWithoutSorting) {
    // Opened for its effect on the file: it creates the tables and indexes that the statements
    // below need in order to be prepared.
    SqliteLevelStore store(path_);
    SqliteDatabase db(path_);
    std::vector<const char*> queries(kSqliteListSql.begin(), kSqliteListSql.end());
    queries.insert(queries.end(), {kSqliteListedAtOrAfterSql, kSqliteListedRangeSql, kSqliteListedAllSql,
                                   kSqliteOwnListSql, kSqlitePendingListSql, kSqliteLevelByIdSql});
    for (const char* sql : queries) {
        const std::string plan = Plan(db, sql);
        // SQLite names a temporary B-tree in the plan when it has to sort rows itself, for
        // instance for an ORDER BY that no index satisfies.
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << plan;
        // The levels table is only ever reached through an index or its key.
        size_t at = 0;
        // Looks at each plan step that mentions the table, from the name to the end of the line.
        // "SEARCH levels USING INDEX ..." passes, a bare "SCAN levels" fails.
        while ((at = plan.find("levels", at)) != std::string::npos) {
            const size_t end = plan.find('\n', at);
            const std::string line = plan.substr(at, end - at);
            EXPECT_TRUE(line.find("INDEX") != std::string::npos ||
                        line.find("PRIMARY KEY") != std::string::npos)
                << sql << "\n"
                << plan;
            // Goes on after the whole line, since an index name such as levels_listed contains the
            // searched word too.
            at = end;
        }
    }
}

TEST_F(SqliteStoreTest, DatabaseFilesAreReadableOnlyByTheirOwner) {
    // With this mask a file created with ordinary permissions would be 0644, so 0600 can only come
    // from the store. The mask belongs to the whole process and is put back at the end.
    const mode_t old = ::umask(022);
    {
        // The store has to stay open during the checks: SQLite normally deletes the -wal and -shm
        // files when the last connection closes.
        SqliteLevelStore store(path_);
        AddListed(store, 1);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            EXPECT_EQ(Mode(path_ + suffix), 0600u) << suffix;
        }
    }
    // A file left readable by an earlier version is closed up when opened.
    ::chmod(path_.c_str(), 0644);
    { SqliteLevelStore store(path_); }
    EXPECT_EQ(Mode(path_), 0600u);
    ::umask(old);
}

TEST_F(SqliteStoreTest, OlderSchemasAreMigratedAndNewerOnesRefused) {
    const std::string content = testkit::SampleLevelContent(6, 1);
    {
        // A database of the first release: no version, one list index, the content
        // kept twice (plain and as a JSON string).
        SqliteDatabase db(path_);
        // The tables are spelled out here instead of taken from the current schema, so they stay
        // old when that changes. The file's user_version is left at SQLite's default, 0.
        db.Execute(
            "CREATE TABLE players (id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT NOT NULL UNIQUE,"
            " platform INTEGER NOT NULL, social_token_hash TEXT NOT NULL DEFAULT '',"
            " created_at INTEGER NOT NULL);"
            "CREATE TABLE sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, token_hash TEXT NOT NULL UNIQUE,"
            " player_id INTEGER NOT NULL REFERENCES players(id), secret TEXT NOT NULL,"
            " created_at INTEGER NOT NULL);"
            "CREATE TABLE levels (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " player_id INTEGER NOT NULL REFERENCES players(id), player_name TEXT NOT NULL,"
            " content TEXT NOT NULL, content_json TEXT NOT NULL, like_count INTEGER NOT NULL DEFAULT 0,"
            " unlike_count INTEGER NOT NULL DEFAULT 0, challenge_count INTEGER NOT NULL DEFAULT 0,"
            " win_count INTEGER NOT NULL DEFAULT 0, win_rate REAL, like_rate REAL,"
            " approved INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0,"
            " recommended INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL,"
            " updated_at INTEGER NOT NULL);"
            "CREATE INDEX levels_listed ON levels(approved, deleted, created_at);"
            "INSERT INTO players (device_id, platform, created_at) VALUES ('device', 3, 1)");
        std::string json;
        AppendJsonString(json, content);
        // The row refers to player 1, the id that the insert above gets in an empty table. Both
        // content columns are NOT NULL and need a value.
        SqliteStatement insert(db.Handle(),
                               "INSERT INTO levels (player_id, player_name, content, content_json, approved,"
                               " created_at, updated_at) VALUES (1, 'Author', ?1, ?2, 1, 5, 5)");
        insert.Bind(1, content).Bind(2, json).Run();
    }
    {
        // Opening the store migrates the file; the old row must then still be listed, with its
        // JSON form unchanged byte for byte.
        SqliteLevelStore store(path_);
        ListQuery query;
        query.list = LevelList::Newest;
        const auto levels = store.ListApproved(query);
        ASSERT_EQ(levels.size(), 1u);
        std::string json;
        AppendJsonString(json, content);
        EXPECT_EQ(levels[0].contentJson, json);
    }
    {
        SqliteDatabase db(path_);
        EXPECT_EQ(SqliteUserVersion(db), kSqliteSchemaVersion);
        SqliteStatement columns(db.Handle(),
                                "SELECT count(*) FROM pragma_table_info('levels') WHERE name = 'content'");
        ASSERT_TRUE(columns.Step());
        EXPECT_EQ(columns.Int(0), 0) << "the content is kept once";
        db.Execute("PRAGMA user_version = 99");
    }
    // The constructor itself must throw, before the store can be used on a schema it does not
    // know.
    EXPECT_THROW(SqliteLevelStore store(path_), StoreError);
}

}  // namespace
}  // namespace vorbel::server
