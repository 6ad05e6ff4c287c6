/*
 * Stores players, sessions and levels in SQLite through one writing connection and a set of
 * reading ones. Changes lock the Writer, queries borrow a Reader through LockReader, and both keep
 * their statements prepared for reuse, so a connection's mutex must be held for as long as one of
 * its statements is in use. Likes, starts and wins take a longer path: callers queue them in an
 * open batch, and a thread of the store commits the batch in one transaction, then reports to each
 * caller. An in-memory database has a single Reader that shares the Writer's connection and mutex.
 */
#include "server/SqliteLevelStore.h"

#include <algorithm>
#include <array>
#include <exception>
#include <future>
#include <mutex>
#include <random>
#include <unordered_set>

#include "server/JsonText.h"
#include "server/SqliteDatabase.h"
#include "server/SqliteListQueries.h"
#include "server/SqliteSchema.h"
#include "server/ThreadRandom.h"

namespace vorbel::server {
namespace {

// Rates are NULL while undefined, which sorts them last in descending lists. Wins
// beyond starts (a start request lost on the way) count as a rate of 1.
#define WIN_RATE \
    "CASE WHEN challenge_count > 0 THEN MIN(win_count, challenge_count) * 1.0 / challenge_count END"
// The factor 1.0 forces a floating-point division: 3 likes and 1 unlike give 0.75, where whole
// numbers would give 0. With no votes the CASE has no branch to take and yields NULL.
#define LIKE_RATE \
    "CASE WHEN like_count + unlike_count > 0 THEN like_count * 1.0 / (like_count + unlike_count) END"

// Columns are read by position, so every query whose rows come here must select these ten in this
// order. The content stays the escaped JSON string it was stored as.
LevelRecord ReadLevel(const SqliteStatement& s) {
    LevelRecord r;
    r.id = s.Int(0);
    r.playerId = s.Int(1);
    r.playerName = s.Text(2);
    r.contentJson = s.Text(3);
    r.likeCount = s.Int(4);
    r.challengeCount = s.Int(5);
    r.winCount = s.Int(6);
    r.createdAtMs = s.Int(7);
    r.deleted = s.Int(8) != 0;
    r.approved = s.Int(9) != 0;
    return r;
}

// Steps the statement to its end but does not reset it; the caller's StatementUse does that.
std::vector<LevelRecord> ReadLevels(SqliteStatement& s) {
    std::vector<LevelRecord> levels;
    while (s.Step()) levels.push_back(ReadLevel(s));
    return levels;
}

// Lists send the content as a JSON string; escaping it once when it is stored
// keeps that work out of every list answer.
std::string ContentJson(std::string_view content) {
    std::string text;
    AppendJsonString(text, content);
    return text;
}

// Packs the ids into one text parameter, so that one prepared statement serves a list of any
// length: 3 and 7 give "[3,7]", no ids give "[]".
std::string ExcludesJson(const std::vector<int64_t>& ids) {
    std::string text = "[";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(ids[i]);
    }
    text += ']';
    return text;
}

}  // namespace

// Statements that change the database, on the one writing connection.
struct SqliteLevelStore::Writer {
    explicit Writer(const std::string& path) : db(path) {}
    SqliteStatement Prepare(const char* sql) { return SqliteStatement(db.Handle(), sql); }

    // The schema must exist before the statements below are prepared. Every commit
    // waits for the disk (synchronous FULL), so an acknowledged write survives a
    // power cut, not only a crash of the process.
    struct Schema {
        explicit Schema(SqliteDatabase& d) {
            d.Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
            // Counts touch a few pages of random rows each: the system's file cache holds
            // the rest, as it does for the readers.
            d.Execute("PRAGMA cache_size = -1024");
            MigrateSqliteSchema(d);
        }
    };
    // Members are built in the order they are declared and destroyed in reverse: the connection
    // opens, the schema is brought up to date, then the statements are prepared, and at the end
    // they are finalized before the connection closes. Keep new statements below the schema.
    std::mutex mutex;
    SqliteDatabase db;
    Schema schema{db};
    // A known device keeps its id and its created_at. An empty token hash leaves the stored one
    // alone, so a sign-in without a social token does not erase it. The conflict branch has to be
    // an update, since DO NOTHING would return no id for a known device.
    SqliteStatement upsertPlayer = Prepare(
        "INSERT INTO players (device_id, platform, social_token_hash, created_at) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT (device_id) DO UPDATE SET platform = excluded.platform,"
        " social_token_hash = CASE WHEN excluded.social_token_hash <> '' THEN excluded.social_token_hash"
        " ELSE players.social_token_hash END"
        " RETURNING id");
    SqliteStatement insertSession =
        Prepare("INSERT INTO sessions (token_hash, player_id, secret, created_at) VALUES (?1, ?2, ?3, ?4)");
    // Keeps the ?2 newest sessions of one player, newest by id: with ids 4, 7, 9 and 12 and a
    // limit of 3, session 4 goes. A limit of 0 would also delete the session just inserted.
    SqliteStatement trimSessions = Prepare(
        "DELETE FROM sessions WHERE player_id = ?1 AND id NOT IN"
        " (SELECT id FROM sessions WHERE player_id = ?1 ORDER BY id DESC LIMIT ?2)");
    SqliteStatement insertLevel = Prepare(
        "INSERT INTO levels (player_id, player_name, content_json, created_at, updated_at)"
        " VALUES (?1, ?2, ?3, ?4, ?4)");
    // The same query is prepared on the readers too; this copy lets AddLevelOnce look and insert
    // under one lock.
    SqliteStatement sameLevel = Prepare(kSqliteSameLevelSql);
    // New content has not been reviewed, so the level loses its approval and its recommendation,
    // and a deleted mark is lifted. Counts and rates carry over from the old content. The player
    // id in the WHERE clause is the ownership check.
    SqliteStatement replaceLevel = Prepare(
        "UPDATE levels SET player_name = ?3, content_json = ?4, approved = 0, deleted = 0,"
        " recommended = 0, updated_at = ?5 WHERE id = ?1 AND player_id = ?2");
    // Removes the row itself, unlike a review, which only sets the deleted flag.
    SqliteStatement deleteLevel = Prepare("DELETE FROM levels WHERE id = ?1 AND player_id = ?2");
    // One statement per counter; SET expressions see the row before the update.
    std::array<SqliteStatement, 4> counters{
        Prepare("UPDATE levels SET like_count = like_count + 1,"
                " like_rate = (like_count + 1) * 1.0 / (like_count + unlike_count + 1) WHERE id = ?1"),
        Prepare("UPDATE levels SET unlike_count = unlike_count + 1,"
                " like_rate = like_count * 1.0 / (like_count + unlike_count + 1) WHERE id = ?1"),
        Prepare(
            "UPDATE levels SET challenge_count = challenge_count + 1,"
            " win_rate = MIN(win_count, challenge_count + 1) * 1.0 / (challenge_count + 1) WHERE id = ?1"),
        Prepare("UPDATE levels SET win_count = win_count + 1,"
                " win_rate = CASE WHEN challenge_count > 0"
                " THEN MIN(win_count + 1, challenge_count) * 1.0 / challenge_count END WHERE id = ?1"),
    };
    // Approving leaves a recommendation as it was; withdrawing approval also clears it, so that no
    // unapproved level stays recommended.
    SqliteStatement review = Prepare(
        "UPDATE levels SET approved = ?2, deleted = ?3,"
        " recommended = CASE WHEN ?2 = 1 THEN recommended ELSE 0 END WHERE id = ?1");
    SqliteStatement recommend =
        Prepare("UPDATE levels SET approved = 1, deleted = 0, recommended = 1 WHERE id = ?1");
    // The WHERE clause keeps the update from rewriting rows that carry no recommendation.
    SqliteStatement cancelRecommendations =
        Prepare("UPDATE levels SET recommended = 0 WHERE recommended = 1");
    // Must agree with the rates the counters above keep up to date one count at a time, or a
    // recompute would shift the lists.
    SqliteStatement recomputeWinRates = Prepare("UPDATE levels SET win_rate = " WIN_RATE);
    SqliteStatement recomputeLikeRates = Prepare("UPDATE levels SET like_rate = " LIKE_RATE);
};

// Queries, on a connection of their own (WAL lets readers run beside the writer),
// or on the writer's connection and lock for an in-memory database.
struct SqliteLevelStore::Reader {
    // The statements are prepared by the member initializers, before this body runs, so the schema
    // must already exist in the file when a Reader is made.
    explicit Reader(const std::string& path)
        : own(std::make_unique<SqliteDatabase>(path)), db(*own), mutex(ownMutex) {
        // Lists read a few hundred KiB of rows, and the cache of a reader starts anew
        // after every commit (counts commit many times a second); the system's file
        // cache holds the database, so each reader keeps a small page cache of its own.
        own->Execute("PRAGMA cache_size = -512");
    }
    // Leaves own empty and ownMutex unused. Since the lock is the writer's, a thread that holds
    // the writer's mutex must not ask for a reader: it would wait for itself.
    explicit Reader(Writer& writer) : db(writer.db), mutex(writer.mutex) {}
    SqliteStatement Prepare(const char* sql) { return SqliteStatement(db.Handle(), sql); }

    // The order of these members matters: db refers to what own holds, mutex may refer to
    // ownMutex, and the statements below need db.
    std::unique_ptr<SqliteDatabase> own;
    SqliteDatabase& db;
    std::mutex ownMutex;
    std::mutex& mutex;
    SqliteStatement findSession =
        Prepare("SELECT player_id, secret FROM sessions WHERE token_hash = ?1 AND created_at >= ?2");
    std::array<SqliteStatement, 6> lists{Prepare(kSqliteListSql[0]), Prepare(kSqliteListSql[1]),
                                         Prepare(kSqliteListSql[2]), Prepare(kSqliteListSql[3]),
                                         Prepare(kSqliteListSql[4]), Prepare(kSqliteListSql[5])};
    SqliteStatement listedAtOrAfter = Prepare(kSqliteListedAtOrAfterSql);
    SqliteStatement listedRange = Prepare(kSqliteListedRangeSql);
    SqliteStatement listedAll = Prepare(kSqliteListedAllSql);
    SqliteStatement levelById = Prepare(kSqliteLevelByIdSql);
    SqliteStatement listOwn = Prepare(kSqliteOwnListSql);
    SqliteStatement listPending = Prepare(kSqlitePendingListSql);
    SqliteStatement sameLevel = Prepare(kSqliteSameLevelSql);
};

#undef WIN_RATE
#undef LIKE_RATE

namespace {
// Hands the path back so that the call fits in the initializer list, ahead of the Writer opening
// the database.
const std::string& Restricted(const std::string& path) {
    RestrictSqliteFiles(path);
    return path;
}
}  // namespace

SqliteLevelStore::SqliteLevelStore(const std::string& path)
    : writer_(std::make_unique<Writer>(Restricted(path))) {
    const bool inMemory = path.empty() || path == ":memory:";
    if (inMemory) {
        // Each connection to ":memory:" would get an empty database of its own, so the reader has
        // to use the writer's connection.
        readers_.push_back(std::make_unique<Reader>(*writer_));
    } else {
        // The Writer is complete by now, so the tables these readers prepare their statements
        // against exist.
        for (int i = 0; i < kReaderConnections; ++i) readers_.push_back(std::make_unique<Reader>(path));
    }
    // Started last, because the thread uses the writer as soon as a count arrives.
    countWriter_ = std::thread([this] { CommitCountsUntilStopped(); });
}

// A free reader if there is one, else waits for the next in turn.
SqliteLevelStore::Reader& SqliteLevelStore::LockReader(std::unique_lock<std::mutex>& lock) {
    // Spreads callers over the readers. With 4 readers and a start of 6, readers 2, 3, 0 and 1 are
    // tried in turn, and if all are busy the caller waits for reader 2. Relaxed order is enough:
    // the number only picks a place to begin, and the mutexes order the access to the data.
    const size_t start = nextReader_.fetch_add(1, std::memory_order_relaxed);
    for (size_t i = 0; i < readers_.size(); ++i) {
        Reader& r = *readers_[(start + i) % readers_.size()];
        std::unique_lock attempt(r.mutex, std::try_to_lock);
        if (attempt.owns_lock()) {
            // The caller owns the lock from here on and must keep it for as long as it uses the
            // reader.
            lock = std::move(attempt);
            return r;
        }
    }
    Reader& r = *readers_[start % readers_.size()];
    lock = std::unique_lock(r.mutex);
    return r;
}

// Counts already queued are still committed and reported.
SqliteLevelStore::~SqliteLevelStore() {
    {
        // The flag is set under the mutex so that it cannot change between the thread's check and
        // its going to sleep, which would lose the wake-up and leave the join waiting forever.
        std::lock_guard lock(countsMutex_);
        stopCounts_ = true;
    }
    countsQueued_.notify_one();
    // The thread uses the queue and the writer, so it must be finished before any member is
    // destroyed.
    countWriter_.join();
}

namespace {
// On the writer's connection, under its lock.
int64_t UpsertPlayer(SqliteStatement& upsert, std::string_view deviceId, int64_t platform,
                     std::string_view socialTokenHash, int64_t nowMs) {
    StatementUse s(upsert);
    s->Bind(1, deviceId).Bind(2, platform).Bind(3, socialTokenHash).Bind(4, nowMs);
    if (!s->Step()) throw StoreError("player upsert returned no id");
    const int64_t id = s->Int(0);
    // Steps past the returned row to the end of the statement. Outside a transaction SQLite
    // commits only then, so a failing commit throws here instead of passing for success. The id is
    // read first because the row is gone afterwards.
    s->Run();
    return id;
}
}  // namespace

int64_t SqliteLevelStore::FindOrCreatePlayer(std::string_view deviceId, int64_t platform,
                                             std::string_view socialTokenHash, int64_t nowMs) {
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);
    return UpsertPlayer(w.upsertPlayer, deviceId, platform, socialTokenHash, nowMs);
}

// One transaction, so one wait for the disk per sign-in.
int64_t SqliteLevelStore::SignIn(const NewSession& n) {
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);
    // Declared after the lock and so destroyed before it: when a step throws, the rollback still
    // runs under the mutex. The player, the new session and the trimming are then undone together.
    SqliteTransaction transaction(w.db);
    const int64_t playerId = UpsertPlayer(w.upsertPlayer, n.deviceId, n.platform, n.socialTokenHash, n.nowMs);
    {
        // The inner blocks reset each statement before the commit.
        StatementUse s(w.insertSession);
        s->Bind(1, n.tokenHash).Bind(2, playerId).Bind(3, n.secret).Bind(4, n.nowMs).Run();
    }
    {
        StatementUse s(w.trimSessions);
        s->Bind(1, playerId).Bind(2, static_cast<int64_t>(n.keepPerPlayer)).Run();
    }
    transaction.Commit();
    return playerId;
}

// An unknown token and a session created before notBeforeMs give the same empty answer; one
// created exactly at notBeforeMs is still good.
std::optional<SessionRecord> SqliteLevelStore::FindSession(std::string_view tokenHash, int64_t notBeforeMs) {
    // Declared ahead of the StatementUse so that it is released last: the statement is reset while
    // the reader is still locked. The other queries keep the same order.
    std::unique_lock<std::mutex> lock;
    Reader& r = LockReader(lock);
    StatementUse s(r.findSession);
    s->Bind(1, tokenHash).Bind(2, notBeforeMs);
    if (!s->Step()) return std::nullopt;
    return SessionRecord{s->Int(0), s->Text(1)};
}

namespace {
// Content is compared in its escaped form, so contentJson must come from ContentJson, just as the
// stored text does.
std::optional<int64_t> SameLevel(SqliteStatement& same, const NewLevel& level, const std::string& contentJson,
                                 int64_t sinceMs) {
    StatementUse s(same);
    s->Bind(1, level.playerId).Bind(2, contentJson).Bind(3, sinceMs);
    if (!s->Step()) return std::nullopt;
    return s->Int(0);
}

// The id is the last one inserted on this connection, so the caller must hold the writer's lock
// from the insert until it is read.
int64_t InsertLevel(SqliteStatement& insert, SqliteDatabase& db, const NewLevel& level,
                    const std::string& contentJson) {
    StatementUse s(insert);
    s->Bind(1, level.playerId).Bind(2, level.playerName).Bind(3, contentJson).Bind(4, level.nowMs).Run();
    return db.LastInsertId();
}
}  // namespace

int64_t SqliteLevelStore::AddLevel(const NewLevel& level) {
    // Escaping is done before the lock is taken, so that a long content does not hold up other
    // writers.
    const std::string contentJson = ContentJson(level.content);
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);
    return InsertLevel(w.insertLevel, w.db, level, contentJson);
}

int64_t SqliteLevelStore::AddLevelOnce(const NewLevel& level, int64_t sinceMs) {
    const std::string contentJson = ContentJson(level.content);
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);  // the one writer: nothing comes between look and insert
    if (auto same = SameLevel(w.sameLevel, level, contentJson, sinceMs)) return *same;
    return InsertLevel(w.insertLevel, w.db, level, contentJson);
}

// Looks without blocking the writer of a file database. The answer can be outdated by the time it
// is used; to add a level only once, rely on AddLevelOnce, which looks again under the write lock.
std::optional<int64_t> SqliteLevelStore::FindSameLevel(const NewLevel& level, int64_t sinceMs) {
    const std::string contentJson = ContentJson(level.content);
    std::unique_lock<std::mutex> lock;
    Reader& r = LockReader(lock);
    return SameLevel(r.sameLevel, level, contentJson, sinceMs);
}

bool SqliteLevelStore::ReplaceLevel(int64_t levelId, const NewLevel& level) {
    const std::string contentJson = ContentJson(level.content);
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);
    StatementUse s(w.replaceLevel);
    s->Bind(1, levelId).Bind(2, level.playerId).Bind(3, level.playerName).Bind(4, contentJson);
    s->Bind(5, level.nowMs).Run();
    // False both when there is no such level and when it belongs to another player.
    return w.db.ChangedRows() > 0;
}

bool SqliteLevelStore::DeleteLevel(int64_t levelId, int64_t ownerId) {
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);
    StatementUse s(w.deleteLevel);
    s->Bind(1, levelId).Bind(2, ownerId).Run();
    return w.db.ChangedRows() > 0;
}

// A random sample that never sorts the table: random points of the listed id
// range, each taking the first listed level at or after it. Levels after a gap in
// the ids come up a little more often. When that draws too few (few levels left
// after the excludes), every remaining id is read and shuffled.
std::vector<int64_t> SqliteLevelStore::SampleListedIds(Reader& r, const ListQuery& query,
                                                       const std::string& excludesJson) {
    std::vector<int64_t> ids;
    // A negative limit counts as 0, which also keeps the cast to an unsigned type from turning it
    // into a huge number.
    const size_t wanted = static_cast<size_t>(std::max(query.limit, 0));
    if (wanted == 0) return ids;
    int64_t low = 0, high = 0;
    {
        StatementUse s(r.listedRange);
        // With no listed level the range query still gives a row, but its bounds are NULL.
        if (!s->Step() || s->IsNull(0)) return ids;
        low = s->Int(0);
        high = s->Int(1);
    }
    std::mt19937_64& random = ThreadRandom();
    const std::unordered_set<int64_t> excluded(query.excludes.begin(), query.excludes.end());
    std::unordered_set<int64_t> taken;
    // Both ends are included. With listed ids 1, 2 and 10, the points 3 to 10 all lead to level
    // 10, which is then drawn 8 times in 10.
    std::uniform_int_distribution<int64_t> point(low, high);
    // Excluded and repeated draws use up tries, so the loop ends even when too few levels are
    // left: 10 wanted levels get at most 48 tries.
    for (size_t tries = wanted * 4 + 8; tries > 0 && ids.size() < wanted; --tries) {
        StatementUse s(r.listedAtOrAfter);
        s->Bind(1, point(random));
        if (!s->Step()) continue;
        const int64_t id = s->Int(0);
        // An id counts only if it is neither excluded nor already drawn; insert reports false for
        // a repeat.
        if (excluded.count(id) == 0 && taken.insert(id).second) ids.push_back(id);
    }
    if (ids.size() == wanted) return ids;
    // The full read returns the ids drawn so far as well, so keeping them would list levels twice.
    ids.clear();
    {
        StatementUse s(r.listedAll);
        s->Bind(1, excludesJson);
        while (s->Step()) ids.push_back(s->Int(0));
    }
    std::shuffle(ids.begin(), ids.end(), random);
    if (ids.size() > wanted) ids.resize(wanted);
    return ids;
}

std::vector<LevelRecord> SqliteLevelStore::ListApproved(const ListQuery& query) {
    const int index = static_cast<int>(query.list) - static_cast<int>(LevelList::Recommend);
    if (index < 0 || index > static_cast<int>(kSqliteListSql.size())) return {};
    const std::string excludes = ExcludesJson(query.excludes);
    std::unique_lock<std::mutex> lock;
    Reader& r = LockReader(lock);
    SqliteTransaction snapshot(r.db, SqliteTransaction::Kind::Read);  // ids and rows from one state
    std::vector<int64_t> ids;
    if (query.list == LevelList::Random) {
        ids = SampleListedIds(r, query, excludes);
    } else {
        StatementUse s(r.lists[static_cast<size_t>(index)]);
        s->Bind(1, excludes).Bind(2, static_cast<int64_t>(query.limit));
        if (query.list == LevelList::MostHard) s->Bind(3, query.mostHardMinStarts);
        while (s->Step()) ids.push_back(s->Int(0));
    }
    // The ids were picked within this same snapshot, so no review can have come between and the
    // flags need no second check.
    std::vector<LevelRecord> levels = ReadByIds(r, ids, /*listedOnly=*/false);
    snapshot.Commit();
    return levels;
}

// Keeps the order of the ids, which is the order of the list. Ids without a row are left out, so
// the result can be shorter: 7, 3 and 9 with level 3 gone give 7 and 9.
std::vector<LevelRecord> SqliteLevelStore::ReadByIds(Reader& r, const std::vector<int64_t>& ids,
                                                     bool listedOnly) {
    std::vector<LevelRecord> levels;
    levels.reserve(ids.size());
    for (int64_t id : ids) {
        StatementUse s(r.levelById);
        s->Bind(1, id);
        if (!s->Step()) continue;
        LevelRecord level = ReadLevel(*s);
        if (!listedOnly || (level.approved && !level.deleted)) levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<int64_t> SqliteLevelStore::ListedIds() {
    std::unique_lock<std::mutex> lock;
    Reader& r = LockReader(lock);
    std::vector<int64_t> ids;
    StatementUse s(r.listedAll);
    // An empty array excludes nothing.
    s->Bind(1, std::string_view("[]"));
    while (s->Step()) ids.push_back(s->Int(0));
    return ids;
}

std::vector<LevelRecord> SqliteLevelStore::ListedLevels(const std::vector<int64_t>& ids) {
    std::unique_lock<std::mutex> lock;
    Reader& r = LockReader(lock);
    SqliteTransaction snapshot(r.db, SqliteTransaction::Kind::Read);
    // The ids come from the caller and may be older than this snapshot; a level deleted or no
    // longer approved since then is dropped here.
    std::vector<LevelRecord> levels = ReadByIds(r, ids, /*listedOnly=*/true);
    snapshot.Commit();
    return levels;
}

std::vector<LevelRecord> SqliteLevelStore::ListOwn(int64_t playerId, int limit) {
    std::unique_lock<std::mutex> lock;
    Reader& r = LockReader(lock);
    StatementUse s(r.listOwn);
    s->Bind(1, playerId).Bind(2, static_cast<int64_t>(limit));
    return ReadLevels(*s);
}

std::vector<LevelRecord> SqliteLevelStore::ListPending(int limit) {
    std::unique_lock<std::mutex> lock;
    Reader& r = LockReader(lock);
    StatementUse s(r.listPending);
    s->Bind(1, static_cast<int64_t>(limit));
    return ReadLevels(*s);
}

// Counts that share one transaction and one wait for the disk. An entry of found belongs to the
// count at the same index.
struct SqliteLevelStore::CountBatch {
    struct Count {
        int64_t levelId;
        LevelCounter counter;
        CounterDone done;
    };
    std::vector<Count> counts;
    std::vector<bool> found;  // per count, once committed
    std::exception_ptr failure;
};

// Lets no exception out, since it runs on the count thread, where one would end the process. A
// count for an unknown level is no failure: it changes no row and is reported as not found, while
// the others are kept.
void SqliteLevelStore::CommitCounts(CountBatch& batch) {
    try {
        Writer& w = *writer_;
        std::lock_guard lock(w.mutex);
        SqliteTransaction transaction(w.db);
        for (const CountBatch::Count& c : batch.counts) {
            // The counter's value is the index into the array, so its order must match the
            // LevelCounter values.
            StatementUse s(w.counters[static_cast<size_t>(c.counter)]);
            s->Bind(1, c.levelId).Run();
            batch.found.push_back(w.db.ChangedRows() > 0);
        }
        transaction.Commit();
    } catch (...) {
        batch.failure = std::current_exception();  // the whole batch failed: nothing of it is kept
    }
}

// Waits for an open batch, takes it, commits it and reports, then looks again. If 50 counts arrive
// while one batch is being committed, they all go into the next and cost a single commit between
// them.
void SqliteLevelStore::CommitCountsUntilStopped() {
    std::unique_lock lock(countsMutex_);
    while (true) {
        countsQueued_.wait(lock, [this] { return openCounts_ || stopCounts_; });
        if (!openCounts_) return;  // stopped, with nothing left to commit
        // Counts that come while this batch is on its way to the disk gather for the next.
        const std::unique_ptr<CountBatch> batch = std::move(openCounts_);
        // Callers must be able to queue while the disk is busy, and a report may itself queue
        // another count; both need this mutex free.
        lock.unlock();
        CommitCounts(*batch);
        for (size_t i = 0; i < batch->counts.size(); ++i) {
            // After a failure found may be shorter than counts, so the failure is checked before
            // the index is used.
            const bool found = !batch->failure && batch->found[i];
            try {
                batch->counts[i].done(found, batch->failure);
            } catch (...) {
                // A report that fails must not stop the counts of everyone else.
            }
        }
        lock.lock();
    }
}

// Returns before anything is stored. The report runs on the count thread, once the commit has
// succeeded or failed, and the next batch waits while it runs, so it should be quick.
void SqliteLevelStore::AddToCounterThen(int64_t levelId, LevelCounter counter, CounterDone done) {
    {
        std::lock_guard lock(countsMutex_);
        // The count thread leaves the pointer empty when it takes a batch, so the first count
        // after that opens a new one.
        if (!openCounts_) openCounts_ = std::make_unique<CountBatch>();
        openCounts_->counts.push_back({levelId, counter, std::move(done)});
    }
    countsQueued_.notify_one();
}

bool SqliteLevelStore::AddToCounter(int64_t levelId, LevelCounter counter) {
    std::promise<bool> result;
    // Capturing result by reference works because this call does not return before the report has
    // filled it. For the same reason it must not be called from within a report: the count thread
    // would wait for itself. A failed commit is thrown to the caller by get.
    AddToCounterThen(levelId, counter, [&result](bool found, std::exception_ptr failure) {
        if (failure) return result.set_exception(failure);
        result.set_value(found);
    });
    return result.get_future().get();
}

bool SqliteLevelStore::Review(int64_t levelId, bool approved, bool deleted) {
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);
    StatementUse s(w.review);
    s->Bind(1, levelId).Bind(2, int64_t{approved}).Bind(3, int64_t{deleted}).Run();
    return w.db.ChangedRows() > 0;
}

// Also approves the level and lifts a deleted mark, so a recommended level needs no separate
// review.
bool SqliteLevelStore::Recommend(int64_t levelId) {
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);
    StatementUse s(w.recommend);
    s->Bind(1, levelId).Run();
    return w.db.ChangedRows() > 0;
}

void SqliteLevelStore::CancelAllRecommendations() {
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);
    StatementUse s(w.cancelRecommendations);
    s->Run();
}

// Rewrites every level in one statement while holding the writer's lock, so counts, sign-ins and
// uploads wait until it is done.
void SqliteLevelStore::RecomputeWinRates() {
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);
    StatementUse s(w.recomputeWinRates);
    s->Run();
}

// Holds the writer's lock for the whole table, as the win rates do.
void SqliteLevelStore::RecomputeLikeRates() {
    Writer& w = *writer_;
    std::lock_guard lock(w.mutex);
    StatementUse s(w.recomputeLikeRates);
    s->Run();
}

}  // namespace vorbel::server
