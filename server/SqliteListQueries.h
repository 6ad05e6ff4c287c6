#pragma once
// The SQL of the lobby lists on SQLite. Each list names the index that holds its
// order, so that no query sorts; the tests check every plan.
#include <array>

namespace vorbel::server {

// The lists pick ids first and read each row by id afterwards, so that a scan
// never carries the level content along. ?1 excludes as a JSON list of integers,
// ?2 limit, ?3 minimum starts (MostHard).
#define VORBEL_LISTED(index)                  \
    "SELECT id FROM levels INDEXED BY " index \
    " WHERE approved = 1 AND deleted = 0"     \
    " AND id NOT IN (SELECT value FROM json_each(?1))"

// By LevelList value minus one; Random has no order and samples instead.
inline constexpr std::array<const char*, 6> kSqliteListSql{{
    VORBEL_LISTED("listed_recommend") " ORDER BY recommended DESC, created_at DESC, id DESC LIMIT ?2",
    VORBEL_LISTED("listed_likes") " ORDER BY like_count DESC, like_rate DESC, id DESC LIMIT ?2",
    VORBEL_LISTED("listed_newest") " ORDER BY created_at DESC, id DESC LIMIT ?2",
    VORBEL_LISTED("listed_relax") " ORDER BY win_rate DESC, challenge_count DESC, id DESC LIMIT ?2",
    VORBEL_LISTED("listed_played") " ORDER BY challenge_count DESC, id DESC LIMIT ?2",
    // A level nobody has started has no win rate, so it is not among the hardest.
    VORBEL_LISTED("listed_hard") " AND win_rate IS NOT NULL AND challenge_count >= ?3"
                                 " ORDER BY win_rate ASC, challenge_count DESC, id DESC LIMIT ?2",
}};

// Random: the first listed id at or after ?1; the listed id range; and, when the
// sample cannot be drawn that way (few levels left), every listed id not in ?1.
inline constexpr const char* kSqliteListedAtOrAfterSql =
    "SELECT id FROM levels INDEXED BY listed_ids WHERE approved = 1 AND deleted = 0 AND id >= ?1"
    " ORDER BY id LIMIT 1";
inline constexpr const char* kSqliteListedRangeSql =
    "SELECT (SELECT min(id) FROM levels INDEXED BY listed_ids WHERE approved = 1 AND deleted = 0),"
    " (SELECT max(id) FROM levels INDEXED BY listed_ids WHERE approved = 1 AND deleted = 0)";
inline constexpr const char* kSqliteListedAllSql = VORBEL_LISTED("listed_ids") " ORDER BY id";

#undef VORBEL_LISTED

// Whole rows, in the column order the store reads them.
#define VORBEL_LEVEL_COLUMNS                                                                         \
    "id, player_id, player_name, content_json, like_count, challenge_count, win_count, created_at, " \
    "deleted, approved"
inline constexpr const char* kSqliteLevelByIdSql =
    "SELECT " VORBEL_LEVEL_COLUMNS " FROM levels WHERE id = ?1";
inline constexpr const char* kSqliteOwnListSql =
    "SELECT " VORBEL_LEVEL_COLUMNS
    " FROM levels WHERE player_id = ?1 ORDER BY created_at DESC, id DESC LIMIT ?2";
inline constexpr const char* kSqlitePendingListSql =
    "SELECT " VORBEL_LEVEL_COLUMNS
    " FROM levels WHERE approved = 0 AND deleted = 0 ORDER BY updated_at ASC, id ASC LIMIT ?1";
#undef VORBEL_LEVEL_COLUMNS

// The player's level with content ?2 (as stored) created at or after ?3.
inline constexpr const char* kSqliteSameLevelSql =
    "SELECT id FROM levels INDEXED BY levels_by_player"
    " WHERE player_id = ?1 AND created_at >= ?3 AND content_json = ?2 ORDER BY id LIMIT 1";

}  // namespace vorbel::server
