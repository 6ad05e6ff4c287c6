/*
 * Keeps players, sessions and levels in PostgreSQL through a small pool of connections. The
 * constructor first brings the schema up to date on a connection of its own, then opens the slots,
 * which prepare their statements against the finished tables. A public method gets a Lease from
 * Take(), runs statements by name on it and turns the rows into results. Work that must hold
 * together runs in a PgTransaction declared after the Lease. Helpers are handed the connection,
 * since taking a second Lease could wait on a mutex their own thread holds.
 */
#include "server/PgLevelStore.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <random>
#include <unordered_map>
#include <unordered_set>

#include "server/JsonText.h"
#include "server/PgDatabase.h"
#include "server/ThreadRandom.h"

namespace vorbel::server {
namespace {

// Step i takes the database from version i to i + 1.
const char* const kSteps[] = {
    R"sql(
CREATE TABLE players (
  id BIGSERIAL PRIMARY KEY,
  device_id TEXT NOT NULL UNIQUE,
  platform BIGINT NOT NULL,
  social_token_hash TEXT NOT NULL DEFAULT '',
  created_at BIGINT NOT NULL);
CREATE TABLE sessions (
  id BIGSERIAL PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  player_id BIGINT NOT NULL REFERENCES players(id),
  secret TEXT NOT NULL,
  created_at BIGINT NOT NULL);
CREATE INDEX sessions_by_player ON sessions(player_id, id);
CREATE TABLE levels (
  id BIGSERIAL PRIMARY KEY,
  player_id BIGINT NOT NULL REFERENCES players(id),
  player_name TEXT NOT NULL,
  content TEXT NOT NULL,
  content_json TEXT NOT NULL,
  like_count BIGINT NOT NULL DEFAULT 0,
  unlike_count BIGINT NOT NULL DEFAULT 0,
  challenge_count BIGINT NOT NULL DEFAULT 0,
  win_count BIGINT NOT NULL DEFAULT 0,
  win_rate DOUBLE PRECISION,
  like_rate DOUBLE PRECISION,
  approved BOOLEAN NOT NULL DEFAULT false,
  deleted BOOLEAN NOT NULL DEFAULT false,
  recommended BOOLEAN NOT NULL DEFAULT false,
  created_at BIGINT NOT NULL,
  updated_at BIGINT NOT NULL);
CREATE INDEX levels_by_player ON levels(player_id, created_at DESC, id DESC);
CREATE INDEX levels_pending ON levels(updated_at, id) WHERE NOT approved AND NOT deleted;
CREATE INDEX listed_recommend ON levels(recommended DESC, created_at DESC, id DESC) WHERE approved AND NOT deleted;
CREATE INDEX listed_likes ON levels(like_count DESC, like_rate DESC NULLS LAST, id DESC) WHERE approved AND NOT deleted;
CREATE INDEX listed_newest ON levels(created_at DESC, id DESC) WHERE approved AND NOT deleted;
CREATE INDEX listed_relax ON levels(win_rate DESC NULLS LAST, challenge_count DESC, id DESC)
  WHERE approved AND NOT deleted;
CREATE INDEX listed_played ON levels(challenge_count DESC, id DESC) WHERE approved AND NOT deleted;
CREATE INDEX listed_hard ON levels(win_rate, challenge_count DESC, id DESC)
  WHERE approved AND NOT deleted AND win_rate IS NOT NULL;
CREATE INDEX listed_ids ON levels(id) WHERE approved AND NOT deleted;
)sql",
    // The content is kept once, as the JSON string the answers send.
    R"sql(
ALTER TABLE levels DROP COLUMN content;
)sql",
};
// Migrate() indexes kSteps by version up to kPgSchemaVersion, so a new step and a higher version
// must come together. A step goes at the end, because databases past an earlier one never run it
// again.
static_assert(std::size(kSteps) == kPgSchemaVersion);

// ReadLevels() reads these columns by position, so a change here must be made there too, in the
// same order.
#define LEVEL_COLUMNS                                                                                \
    "id, player_id, player_name, content_json, like_count, challenge_count, win_count, created_at, " \
    "deleted, approved"
// NULL rates (no votes, no starts) sort last in descending lists, as on SQLite.
#define LISTED                                    \
    "SELECT " LEVEL_COLUMNS                       \
    " FROM levels WHERE approved AND NOT deleted" \
    " AND id <> ALL($1::bigint[])"

// By LevelList value minus one; $1 excludes, $2 limit, $3 minimum starts.
constexpr std::array<const char*, 6> kListSql{{
    LISTED " ORDER BY recommended DESC, created_at DESC, id DESC LIMIT $2",
    LISTED " ORDER BY like_count DESC, like_rate DESC NULLS LAST, id DESC LIMIT $2",
    LISTED " ORDER BY created_at DESC, id DESC LIMIT $2",
    LISTED " ORDER BY win_rate DESC NULLS LAST, challenge_count DESC, id DESC LIMIT $2",
    LISTED " ORDER BY challenge_count DESC, id DESC LIMIT $2",
    LISTED
    " AND win_rate IS NOT NULL AND challenge_count >= $3"
    " ORDER BY win_rate ASC, challenge_count DESC, id DESC LIMIT $2",
}};
// Paired with kListSql by index: Slot prepares both together and ListApproved() picks the name by
// the same index.
constexpr std::array<const char*, 6> kListNames{{"list1", "list2", "list3", "list4", "list5", "list6"}};

// PostgreSQL refuses a second prepared statement under a name in use on the connection, so names
// must differ from one another and from kListNames.
struct Named {
    const char* name;
    const char* sql;
};
const Named kStatements[] = {
    {"upsertPlayer",
     "INSERT INTO players (device_id, platform, social_token_hash, created_at) VALUES ($1, $2, $3, $4)"
     " ON CONFLICT (device_id) DO UPDATE SET platform = EXCLUDED.platform,"
     " social_token_hash = CASE WHEN EXCLUDED.social_token_hash <> '' THEN EXCLUDED.social_token_hash"
     " ELSE players.social_token_hash END RETURNING id"},
    {"insertSession",
     "INSERT INTO sessions (token_hash, player_id, secret, created_at) VALUES ($1, $2, $3, $4)"},
    {"trimSessions",
     "DELETE FROM sessions WHERE player_id = $1 AND id NOT IN"
     " (SELECT id FROM sessions WHERE player_id = $1 ORDER BY id DESC LIMIT $2)"},
    {"findSession", "SELECT player_id, secret FROM sessions WHERE token_hash = $1 AND created_at >= $2"},
    {"insertLevel",
     "INSERT INTO levels (player_id, player_name, content_json, created_at, updated_at)"
     " VALUES ($1, $2, $3, $4, $4) RETURNING id"},
    // One upload of a player at a time between the look for the same level and the insert.
    {"lockPlayerUploads", "SELECT pg_advisory_xact_lock(7305, ($1 % 2147483647)::integer)"},
    {"sameLevel",
     "SELECT id FROM levels WHERE player_id = $1 AND created_at >= $3 AND content_json = $2"
     " ORDER BY id LIMIT 1"},
    {"replaceLevel",
     "UPDATE levels SET player_name = $3, content_json = $4, approved = false, deleted = false,"
     " recommended = false, updated_at = $5 WHERE id = $1 AND player_id = $2"},
    {"deleteLevel", "DELETE FROM levels WHERE id = $1 AND player_id = $2"},
    // SET expressions see the row before the update.
    {"like",
     "UPDATE levels SET like_count = like_count + 1,"
     " like_rate = (like_count + 1)::float8 / (like_count + unlike_count + 1) WHERE id = $1"},
    {"unlike",
     "UPDATE levels SET unlike_count = unlike_count + 1,"
     " like_rate = like_count::float8 / (like_count + unlike_count + 1) WHERE id = $1"},
    {"challenge",
     "UPDATE levels SET challenge_count = challenge_count + 1,"
     " win_rate = LEAST(win_count, challenge_count + 1)::float8 / (challenge_count + 1) WHERE id = $1"},
    {"win",
     "UPDATE levels SET win_count = win_count + 1, win_rate = CASE WHEN challenge_count > 0"
     " THEN LEAST(win_count + 1, challenge_count)::float8 / challenge_count END WHERE id = $1"},
    {"review",
     "UPDATE levels SET approved = $2::boolean, deleted = $3::boolean,"
     " recommended = CASE WHEN $2::boolean THEN recommended ELSE false END WHERE id = $1"},
    {"recommend", "UPDATE levels SET approved = true, deleted = false, recommended = true WHERE id = $1"},
    {"cancelRecommendations", "UPDATE levels SET recommended = false WHERE recommended"},
    {"recomputeWinRates",
     "UPDATE levels SET win_rate = CASE WHEN challenge_count > 0"
     " THEN LEAST(win_count, challenge_count)::float8 / challenge_count END"},
    {"recomputeLikeRates",
     "UPDATE levels SET like_rate = CASE WHEN like_count + unlike_count > 0"
     " THEN like_count::float8 / (like_count + unlike_count) END"},
    {"listOwn",
     "SELECT " LEVEL_COLUMNS " FROM levels WHERE player_id = $1 ORDER BY created_at DESC, id DESC LIMIT $2"},
    {"listPending",
     "SELECT " LEVEL_COLUMNS
     " FROM levels WHERE NOT approved AND NOT deleted ORDER BY updated_at ASC, id ASC LIMIT $1"},
    // Random: the listed id range, the first listed id at or after $1, the rows of
    // drawn ids, and every listed id outside the excludes when few are left.
    {"listedRange", "SELECT min(id), max(id) FROM levels WHERE approved AND NOT deleted"},
    {"listedAtOrAfter",
     "SELECT id FROM levels WHERE approved AND NOT deleted AND id >= $1 ORDER BY id LIMIT 1"},
    {"listedRows",
     "SELECT " LEVEL_COLUMNS " FROM levels WHERE approved AND NOT deleted AND id = ANY($1::bigint[])"},
    {"listedAll",
     "SELECT id FROM levels WHERE approved AND NOT deleted AND id <> ALL($1::bigint[]) ORDER BY id"},
};
// AddToCounter() uses the numeric value of LevelCounter as the index, so the order here must
// follow that enum.
constexpr const char* kCounterNames[] = {"like", "unlike", "challenge", "win"};

#undef LISTED
#undef LEVEL_COLUMNS

// Expects rows selected with LEVEL_COLUMNS and keeps the order the server returned; no rows give
// an empty vector.
std::vector<LevelRecord> ReadLevels(const PgResult& r) {
    std::vector<LevelRecord> levels;
    levels.reserve(static_cast<size_t>(r.Rows()));
    for (int i = 0; i < r.Rows(); ++i) {
        LevelRecord l;
        l.id = r.Int(i, 0);
        l.playerId = r.Int(i, 1);
        l.playerName = r.Text(i, 2);
        l.contentJson = r.Text(i, 3);
        l.likeCount = r.Int(i, 4);
        l.challengeCount = r.Int(i, 5);
        l.winCount = r.Int(i, 6);
        l.createdAtMs = r.Int(i, 7);
        // deleted comes before approved in the column list. Both are booleans, so a swap would
        // raise no error and mix up the two states.
        l.deleted = r.Bool(i, 8);
        l.approved = r.Bool(i, 9);
        levels.push_back(std::move(l));
    }
    return levels;
}

// The stored form of the content. SameLevel() compares this text for equality, so a change in the
// escaping could keep new uploads from matching older rows.
std::string ContentJson(std::string_view content) {
    std::string text;
    AppendJsonString(text, content);
    return text;
}

// Runs the steps still to do and writes the new version in one transaction, so a failing step
// leaves schema and version as they were. A new database reads as version 0 and runs both steps;
// one at version 1 runs only kSteps[1], which drops the content column.
void Migrate(PgConnection& db) {
    PgTransaction transaction(db);
    // Taken before the version table is created or read, so a server that waited here reads the
    // version the other one committed. The lock goes when the transaction ends, on rollback too.
    db.Execute("SELECT pg_advisory_xact_lock(7305001)");  // one server migrates at a time
    db.Execute("CREATE TABLE IF NOT EXISTS vorbel_schema (version INTEGER NOT NULL)");
    // Prepared only now because PostgreSQL looks up a statement's tables when it prepares it. An
    // empty table makes max NULL, which coalesce turns into 0.
    db.Prepare("schemaVersion", "SELECT coalesce(max(version), 0) FROM vorbel_schema");
    int version = static_cast<int>(db.Run("schemaVersion", {}).Int(0, 0));
    // An older server must stop here: its statements may name columns that a later step removed.
    if (version > kPgSchemaVersion) {
        throw StoreError("database schema version " + std::to_string(version) +
                         " is newer than this server's " + std::to_string(kPgSchemaVersion));
    }
    for (; version < kPgSchemaVersion; ++version) db.Execute(kSteps[version]);
    db.Execute(("DELETE FROM vorbel_schema; INSERT INTO vorbel_schema VALUES (" +
                std::to_string(kPgSchemaVersion) + ")")
                   .c_str());
    transaction.Commit();
}

}  // namespace

// One pooled connection and the mutex a Lease holds while using it. The mutex makes a Slot
// immovable, so the pool stores it by pointer.
struct PgLevelStore::Slot {
    explicit Slot(const std::string& conninfo) : db(conninfo) {
        for (const Named& s : kStatements) db.Prepare(s.name, s.sql);
        for (size_t i = 0; i < kListSql.size(); ++i) db.Prepare(kListNames[i], kListSql[i]);
    }
    std::mutex mutex;
    PgConnection db;
};

// One connection held by this thread; a connection a failure broke is repaired
// before the next use.
class PgLevelStore::Lease {
public:
    // The lock is already held when Repair() touches the connection, so no other thread can use it
    // half rebuilt.
    Lease(Slot& slot, std::unique_lock<std::mutex> lock) : slot_(slot), lock_(std::move(lock)) {
        slot_.db.Repair();
    }
    PgConnection* operator->() { return &slot_.db; }
    PgConnection& operator*() { return slot_.db; }

private:
    Slot& slot_;
    // Frees the slot when the Lease is destroyed. A PgTransaction declared after the Lease is
    // destroyed first, so its rollback still runs under the lock.
    std::unique_lock<std::mutex> lock_;
};

// The slots come after Migrate() because preparing their statements fails while the tables are
// missing. At least one is opened even for a count of zero or less, as Take() divides by the
// number of slots.
PgLevelStore::PgLevelStore(const std::string& conninfo, int connections) {
    {
        PgConnection setup(conninfo);
        Migrate(setup);
    }
    for (int i = 0; i < std::max(connections, 1); ++i) slots_.push_back(std::make_unique<Slot>(conninfo));
}

// Defined here because destroying slots_ needs the full Slot type, which the header only declares.
PgLevelStore::~PgLevelStore() = default;

// A free connection if there is one, else waits for the next in turn.
PgLevelStore::Lease PgLevelStore::Take() {
    // The counter only spreads callers over the slots, so relaxed order is enough; the mutex
    // guards the connection. With 4 slots, ticket 6 tries slots 2, 3, 0 and 1, and waits on slot 2
    // if all are busy.
    const size_t start = next_.fetch_add(1, std::memory_order_relaxed);
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[(start + i) % slots_.size()];
        std::unique_lock attempt(s.mutex, std::try_to_lock);
        if (attempt.owns_lock()) return Lease(s, std::move(attempt));
    }
    // Stays with this slot even if another is freed meanwhile.
    Slot& s = *slots_[start % slots_.size()];
    return Lease(s, std::unique_lock(s.mutex));
}

// The upsert updates on conflict instead of doing nothing, so RETURNING yields the id for a known
// device as well as a new one.
int64_t PgLevelStore::FindOrCreatePlayer(std::string_view deviceId, int64_t platform,
                                         std::string_view socialTokenHash, int64_t nowMs) {
    Lease db = Take();
    const PgResult r =
        db->Run("upsertPlayer", {PgText(deviceId), PgInt(platform), PgText(socialTokenHash), PgInt(nowMs)});
    if (r.Rows() != 1) throw StoreError("player upsert returned no id");
    return r.Int(0, 0);
}

// An exception on the way rolls back player, session and trim together. The upsert keeps the
// player's row locked until the commit, so two sign-ins from one device take turns.
int64_t PgLevelStore::SignIn(const NewSession& n) {
    Lease db = Take();
    PgTransaction transaction(*db);
    const PgResult player = db->Run(
        "upsertPlayer", {PgText(n.deviceId), PgInt(n.platform), PgText(n.socialTokenHash), PgInt(n.nowMs)});
    if (player.Rows() != 1) throw StoreError("player upsert returned no id");
    const int64_t playerId = player.Int(0, 0);
    db->Run("insertSession", {PgText(n.tokenHash), PgInt(playerId), PgText(n.secret), PgInt(n.nowMs)});
    // Runs after the insert so that the new session counts among the newest ids kept. With
    // keepPerPlayer 3 and sessions 4, 7, 9 and the new 12, session 4 goes.
    db->Run("trimSessions", {PgInt(playerId), PgInt(n.keepPerPlayer)});
    transaction.Commit();
    return playerId;
}

// token_hash is unique, so at most one row matches. A session created before notBeforeMs gives no
// value, just like an unknown hash; one created exactly then still counts.
std::optional<SessionRecord> PgLevelStore::FindSession(std::string_view tokenHash, int64_t notBeforeMs) {
    Lease db = Take();
    const PgResult r = db->Run("findSession", {PgText(tokenHash), PgInt(notBeforeMs)});
    if (r.Rows() == 0) return std::nullopt;
    return SessionRecord{r.Int(0, 0), r.Text(0, 1)};
}

namespace {
// Gives the lowest matching id. Player name, approval and the deleted flag are not compared, so
// the match may be a level that is not listed.
std::optional<int64_t> SameLevel(PgConnection& db, const NewLevel& level, const std::string& contentJson,
                                 int64_t sinceMs) {
    const PgResult r = db.Run("sameLevel", {PgInt(level.playerId), contentJson, PgInt(sinceMs)});
    if (r.Rows() == 0) return std::nullopt;
    return r.Int(0, 0);
}

// approved is left at its default of false, so the level stays pending until Review() or
// Recommend() approves it.
int64_t InsertLevel(PgConnection& db, const NewLevel& level, const std::string& contentJson) {
    return db
        .Run("insertLevel",
             {PgInt(level.playerId), PgText(level.playerName), contentJson, PgInt(level.nowMs)})
        .Int(0, 0);
}
}  // namespace

// Escapes the content before taking a connection, so no slot is held for that work. Adds a row
// even when an equal level exists.
int64_t PgLevelStore::AddLevel(const NewLevel& level) {
    const std::string contentJson = ContentJson(level.content);
    Lease db = Take();
    return InsertLevel(*db, level, contentJson);
}

int64_t PgLevelStore::AddLevelOnce(const NewLevel& level, int64_t sinceMs) {
    const std::string contentJson = ContentJson(level.content);
    Lease db = Take();
    PgTransaction transaction(*db);
    // Must be a statement of its own ahead of the look: under PostgreSQL's default isolation each
    // statement sees what was committed before it began, so the second of two equal uploads finds
    // the first one's row and returns its id. AddLevel() does not take this lock.
    db->Run("lockPlayerUploads", {PgInt(level.playerId)});
    const std::optional<int64_t> same = SameLevel(*db, level, contentJson, sinceMs);
    const int64_t id = same ? *same : InsertLevel(*db, level, contentJson);
    transaction.Commit();
    return id;
}

// Only a look, without the upload lock: an equal level may be inserted right after it.
std::optional<int64_t> PgLevelStore::FindSameLevel(const NewLevel& level, int64_t sinceMs) {
    const std::string contentJson = ContentJson(level.content);
    Lease db = Take();
    return SameLevel(*db, level, contentJson, sinceMs);
}

// The WHERE clause checks level and owner in the same statement as the write; false means either
// did not match.
bool PgLevelStore::ReplaceLevel(int64_t levelId, const NewLevel& level) {
    Lease db = Take();
    return db->Run("replaceLevel", {PgInt(levelId), PgInt(level.playerId), PgText(level.playerName),
                                    ContentJson(level.content), PgInt(level.nowMs)})
               .Affected() > 0;
}

// Removes the row for good, unlike Review(), which only sets the deleted flag.
bool PgLevelStore::DeleteLevel(int64_t levelId, int64_t ownerId) {
    Lease db = Take();
    return db->Run("deleteLevel", {PgInt(levelId), PgInt(ownerId)}).Affected() > 0;
}

// As on SQLite: random points of the listed id range, each taking the first listed
// level at or after it; every remaining id shuffled when that draws too few.
std::vector<LevelRecord> PgLevelStore::SampleListed(PgConnection& db, const ListQuery& query) {
    const size_t wanted = static_cast<size_t>(std::max(query.limit, 0));
    if (wanted == 0) return {};
    const PgResult range = db.Run("listedRange", {});
    // min over no rows still returns one row, holding NULL, so the null test is what catches an
    // empty list.
    if (range.Rows() == 0 || range.IsNull(0, 0)) return {};
    std::mt19937_64& random = ThreadRandom();
    // A level after a gap in the ids is drawn more often: of listed ids 1, 2 and 10, the last
    // takes 8 of the 10 points.
    std::uniform_int_distribution<int64_t> point(range.Int(0, 0), range.Int(0, 1));
    const std::unordered_set<int64_t> excluded(query.excludes.begin(), query.excludes.end());
    std::unordered_set<int64_t> taken;
    std::vector<int64_t> ids;
    // Bounded because excluded and repeated ids may keep coming up: 10 wanted levels allow at most
    // 48 queries.
    for (size_t tries = wanted * 4 + 8; tries > 0 && ids.size() < wanted; --tries) {
        const PgResult r = db.Run("listedAtOrAfter", {PgInt(point(random))});
        // No transaction spans these queries, so the highest level may have left the list since
        // the range was read.
        if (r.Rows() == 0) continue;
        const int64_t id = r.Int(0, 0);
        if (excluded.count(id) == 0 && taken.insert(id).second) ids.push_back(id);
    }
    if (ids.size() < wanted) {
        // Starts over instead of topping up, since listedAll leaves out the excludes but not the
        // ids already drawn.
        ids.clear();
        const PgResult all = db.Run("listedAll", {PgIntArray(query.excludes)});
        for (int i = 0; i < all.Rows(); ++i) ids.push_back(all.Int(i, 0));
        std::shuffle(ids.begin(), ids.end(), random);
        if (ids.size() > wanted) ids.resize(wanted);
    }
    // A level that left the list since it was drawn is dropped here, so the result may be shorter
    // than wanted.
    return ListedInOrder(db, ids);
}

// The listed levels among `ids`, in the order of `ids`.
std::vector<LevelRecord> PgLevelStore::ListedInOrder(PgConnection& db, const std::vector<int64_t>& ids) {
    std::vector<LevelRecord> rows = ReadLevels(db.Run("listedRows", {PgIntArray(ids)}));
    std::unordered_map<int64_t, size_t> order;
    // The query returns rows in no set order, so the positions in ids are kept for the sort. A
    // repeated id keeps its last position and its level comes back once: ids 5, 3, 5 give 3, then
    // 5.
    for (size_t i = 0; i < ids.size(); ++i) order[ids[i]] = i;
    std::sort(rows.begin(), rows.end(),
              [&order](const LevelRecord& a, const LevelRecord& b) { return order[a.id] < order[b.id]; });
    return rows;
}

std::vector<int64_t> PgLevelStore::ListedIds() {
    Lease db = Take();
    // A comparison with ALL of an empty array is true, so nothing is excluded.
    const PgResult all = db->Run("listedAll", {PgIntArray({})});
    std::vector<int64_t> ids;
    ids.reserve(static_cast<size_t>(all.Rows()));
    for (int i = 0; i < all.Rows(); ++i) ids.push_back(all.Int(i, 0));
    return ids;
}

std::vector<LevelRecord> PgLevelStore::ListedLevels(const std::vector<int64_t>& ids) {
    Lease db = Take();
    return ListedInOrder(*db, ids);
}

std::vector<LevelRecord> PgLevelStore::ListApproved(const ListQuery& query) {
    const int index = static_cast<int>(query.list) - static_cast<int>(LevelList::Recommend);
    if (index < 0 || index > static_cast<int>(kListSql.size())) return {};
    Lease db = Take();
    // Random has no entry in kListSql, so it must branch off before the tables are indexed.
    if (query.list == LevelList::Random) return SampleListed(*db, query);
    std::vector<PgParam> params{PgIntArray(query.excludes), PgInt(query.limit)};
    // Only this list's query uses $3, and PostgreSQL refuses a prepared statement given more or
    // fewer parameters than it has.
    if (query.list == LevelList::MostHard) params.push_back(PgInt(query.mostHardMinStarts));
    return ReadLevels(db->Run(kListNames[static_cast<size_t>(index)], params));
}

// Includes the player's pending levels and those flagged deleted.
std::vector<LevelRecord> PgLevelStore::ListOwn(int64_t playerId, int limit) {
    Lease db = Take();
    return ReadLevels(db->Run("listOwn", {PgInt(playerId), PgInt(limit)}));
}

// Ordered by updated_at, so an edited level goes to the back of the queue.
std::vector<LevelRecord> PgLevelStore::ListPending(int limit) {
    Lease db = Take();
    return ReadLevels(db->Run("listPending", {PgInt(limit)}));
}

// Counts for levels that are not listed too; false means no level has this id.
bool PgLevelStore::AddToCounter(int64_t levelId, LevelCounter counter) {
    Lease db = Take();
    return db->Run(kCounterNames[static_cast<size_t>(counter)], {PgInt(levelId)}).Affected() > 0;
}

// Approving keeps an earlier recommendation, while withholding approval clears it.
bool PgLevelStore::Review(int64_t levelId, bool approved, bool deleted) {
    Lease db = Take();
    return db->Run("review", {PgInt(levelId), PgBool(approved), PgBool(deleted)}).Affected() > 0;
}

// Also approves the level and clears its deleted flag, so it is listed at once even if it was
// never reviewed.
bool PgLevelStore::Recommend(int64_t levelId) {
    Lease db = Take();
    return db->Run("recommend", {PgInt(levelId)}).Affected() > 0;
}

void PgLevelStore::CancelAllRecommendations() {
    Lease db = Take();
    db->Run("cancelRecommendations", {});
}

// Derives the rates from the stored counts with the same cap as the counter statements. No starts
// give NULL, which keeps a level out of the MostHard list.
void PgLevelStore::RecomputeWinRates() {
    Lease db = Take();
    db->Run("recomputeWinRates", {});
}

// 3 likes and 1 unlike give 0.75; no votes give NULL.
void PgLevelStore::RecomputeLikeRates() {
    Lease db = Take();
    db->Run("recomputeLikeRates", {});
}

// Prefixes the very text ListApproved() runs, for the lists kListSql holds. EXPLAIN alone plans
// the query without running it, and each row of the answer is one line of the plan.
std::string PgLevelStore::ExplainList(LevelList list) {
    const size_t index = static_cast<size_t>(list) - static_cast<size_t>(LevelList::Recommend);
    std::vector<PgParam> params{PgIntArray(std::vector<int64_t>{}), PgInt(30)};
    if (list == LevelList::MostHard) params.push_back(PgInt(10));
    Lease db = Take();
    const PgResult r = db->RunOnce((std::string("EXPLAIN ") + kListSql[index]).c_str(), params);
    std::string plan;
    for (int i = 0; i < r.Rows(); ++i) plan += r.Text(i, 0) + "\n";
    return plan;
}

}  // namespace vorbel::server
