#include "server/SqliteSchema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "engine/core/Log.h"
#include "server/LevelStore.h"
#include "server/SqliteDatabase.h"

namespace vorbel::server {
namespace {

// Step i takes a database from version i to i + 1. A database made before the
// version was recorded reports 0; the first step leaves its tables as they are.
const char* const kSteps[] = {
    R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id TEXT NOT NULL UNIQUE,
  platform INTEGER NOT NULL,
  social_token_hash TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  token_hash TEXT NOT NULL UNIQUE,
  player_id INTEGER NOT NULL REFERENCES players(id),
  secret TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions(player_id, id);
CREATE TABLE IF NOT EXISTS levels (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player_id INTEGER NOT NULL REFERENCES players(id),
  player_name TEXT NOT NULL,
  content TEXT NOT NULL,
  content_json TEXT NOT NULL,
  like_count INTEGER NOT NULL DEFAULT 0,
  unlike_count INTEGER NOT NULL DEFAULT 0,
  challenge_count INTEGER NOT NULL DEFAULT 0,
  win_count INTEGER NOT NULL DEFAULT 0,
  win_rate REAL,
  like_rate REAL,
  approved INTEGER NOT NULL DEFAULT 0,
  deleted INTEGER NOT NULL DEFAULT 0,
  recommended INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS levels_by_player ON levels(player_id, created_at);
CREATE INDEX IF NOT EXISTS levels_listed ON levels(approved, deleted, created_at);
CREATE INDEX IF NOT EXISTS levels_pending ON levels(approved, deleted, updated_at);
)sql",
    // One index per lobby order, holding only listed levels, so that no list
    // sorts: each is read in index order and stops at its limit.
    R"sql(
DROP INDEX IF EXISTS levels_listed;
CREATE INDEX listed_recommend ON levels(recommended, created_at) WHERE approved = 1 AND deleted = 0;
CREATE INDEX listed_likes ON levels(like_count, like_rate) WHERE approved = 1 AND deleted = 0;
CREATE INDEX listed_newest ON levels(created_at) WHERE approved = 1 AND deleted = 0;
CREATE INDEX listed_relax ON levels(win_rate, challenge_count) WHERE approved = 1 AND deleted = 0;
CREATE INDEX listed_played ON levels(challenge_count) WHERE approved = 1 AND deleted = 0;
CREATE INDEX listed_hard ON levels(win_rate, challenge_count DESC, id DESC) WHERE approved = 1 AND deleted = 0;
CREATE INDEX listed_ids ON levels(id) WHERE approved = 1 AND deleted = 0;
)sql",
    // The content is kept once, as the JSON string the answers send; the plain copy
    // beside it was never read.
    R"sql(
ALTER TABLE levels DROP COLUMN content;
)sql",
};
// Steps after which the file is rewritten, so that the space they freed goes back.
constexpr int kCompactAfterStep = 2;
static_assert(std::size(kSteps) == kSqliteSchemaVersion);

// Failures are only logged, so the store may still start. A file that is missing when create is
// false is the normal case and stays silent. The mode given to open applies only to a file it
// creates, so fchmod handles existing ones. Closing a descriptor drops the POSIX locks the process
// holds on that file, so this must not run while SQLite has the database open.
void Restrict(const std::string& file, bool create) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) {
        if (errno != ENOENT) engine::Log::Warning("cannot open " + file + ": " + std::strerror(errno));
        return;
    }
    if (::fchmod(fd, 0600) != 0)
        engine::Log::Warning("cannot make " + file + " private: " + std::strerror(errno));
    ::close(fd);
}

}  // namespace

int SqliteUserVersion(SqliteDatabase& db) {
    SqliteStatement s(db.Handle(), "PRAGMA user_version");
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

void MigrateSqliteSchema(SqliteDatabase& db) {
    int version = SqliteUserVersion(db);
    if (version > kSqliteSchemaVersion) {
        throw StoreError("database schema version " + std::to_string(version) +
                         " is newer than this server's " + std::to_string(kSqliteSchemaVersion));
    }
    bool compact = false;
    for (; version < kSqliteSchemaVersion; ++version) {
        SqliteTransaction transaction(db);
        db.Execute(kSteps[version]);
        db.Execute(("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
        transaction.Commit();
        compact = compact || version == kCompactAfterStep;
    }
    if (compact) db.Execute("VACUUM");  // outside any transaction
}

std::vector<std::string> SqliteFilesOf(const std::string& path) {
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return {};
    return {path, path + "-wal", path + "-shm", path + "-journal"};
}

void RestrictSqliteFiles(const std::string& path) {
    const std::vector<std::string> files = SqliteFilesOf(path);
    for (size_t i = 0; i < files.size(); ++i) Restrict(files[i], /*create=*/i == 0);
}

}  // namespace vorbel::server
