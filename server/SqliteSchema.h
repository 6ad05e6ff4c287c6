#pragma once
// The SQLite schema of the level store and its versioned migrations. The version
// lives in the database's user_version; each step runs in its own transaction.
#include <string>
#include <vector>

namespace vorbel::server {

class SqliteDatabase;

inline constexpr int kSqliteSchemaVersion = 3;

// Brings the database to kSqliteSchemaVersion. Throws StoreError when a step
// fails, or when the database is newer than this server knows.
void MigrateSqliteSchema(SqliteDatabase& db);

int SqliteUserVersion(SqliteDatabase& db);

// The database file and the journal files SQLite makes next to it.
std::vector<std::string> SqliteFilesOf(const std::string& path);

// Gives the database file, and the journal files SQLite has already made next to
// it, mode 0600: they hold session secrets. SQLite creates later journal files
// with the database file's mode.
void RestrictSqliteFiles(const std::string& path);

}  // namespace vorbel::server
