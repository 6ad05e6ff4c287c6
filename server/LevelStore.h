#pragma once
// Storage of players, sessions and levels behind one interface, so that another
// database can replace SQLite. Methods throw StoreError when the database fails;
// "not found" is a normal result, never an exception.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorbel::server {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SessionRecord {
    int64_t playerId = 0;
    std::string secret;
};

struct LevelRecord {
    int64_t id = 0;
    int64_t playerId = 0;
    std::string playerName;
    std::string contentJson;  // the content as a quoted, escaped JSON string
    int64_t likeCount = 0;
    int64_t challengeCount = 0;
    int64_t winCount = 0;
    int64_t createdAtMs = 0;
    bool deleted = false;   // rejected by a moderator
    bool approved = false;  // listed in the lobby
};

// The lobby lists, in the values the game sends as `type`.
enum class LevelList : int {
    Recommend = 1,   // recommended first, then newest
    LikeSort = 2,    // most likes
    Newest = 3,      // newest
    Relax = 4,       // highest win rate
    MostPlayed = 5,  // most starts
    MostHard = 6,    // lowest win rate among levels started often enough
    Random = 7,      // a random sample
};

struct ListQuery {
    LevelList list = LevelList::Newest;
    std::vector<int64_t> excludes;
    int limit = 30;
    int64_t mostHardMinStarts = 10;
};

enum class LevelCounter { Like, Unlike, Challenge, Win };

struct NewSession {
    std::string_view deviceId;
    int64_t platform = 0;
    std::string_view socialTokenHash;
    std::string_view tokenHash;
    std::string_view secret;
    int64_t nowMs = 0;
    int keepPerPlayer = 8;
};

struct NewLevel {
    int64_t playerId = 0;
    std::string_view playerName;
    std::string_view content;
    int64_t nowMs = 0;
};

class LevelStore {
public:
    virtual ~LevelStore() = default;

    // Players and sessions. Only hashes of session and social tokens are kept.
    virtual int64_t FindOrCreatePlayer(std::string_view deviceId, int64_t platform,
                                       std::string_view socialTokenHash, int64_t nowMs) = 0;
    // Finds or creates the player and adds a session, dropping the player's oldest
    // ones beyond `keepPerPlayer`, in one transaction. Returns the player's id.
    virtual int64_t SignIn(const NewSession& session) = 0;
    // Sessions created before `notBeforeMs` have expired.
    virtual std::optional<SessionRecord> FindSession(std::string_view tokenHash, int64_t notBeforeMs) = 0;

    // Levels. A new or replaced level awaits review.
    virtual int64_t AddLevel(const NewLevel& level) = 0;
    // The player's level with the same content created at or after `sinceMs`: the
    // level an upload sent again made.
    virtual std::optional<int64_t> FindSameLevel(const NewLevel& level, int64_t sinceMs) = 0;
    // AddLevel, unless FindSameLevel finds one: then its id, with nothing added.
    // The look and the insert are one step.
    virtual int64_t AddLevelOnce(const NewLevel& level, int64_t sinceMs) = 0;
    // False when the level does not exist or belongs to someone else.
    virtual bool ReplaceLevel(int64_t levelId, const NewLevel& level) = 0;
    virtual bool DeleteLevel(int64_t levelId, int64_t ownerId) = 0;

    virtual std::vector<LevelRecord> ListApproved(const ListQuery& query) = 0;
    // For Random drawn by the server: the id of every listed level, ascending; and
    // the levels among `ids` that are still listed, in the order of `ids`.
    virtual std::vector<int64_t> ListedIds() = 0;
    virtual std::vector<LevelRecord> ListedLevels(const std::vector<int64_t>& ids) = 0;
    // Newest first.
    virtual std::vector<LevelRecord> ListOwn(int64_t playerId, int limit) = 0;
    // Awaiting review, oldest first.
    virtual std::vector<LevelRecord> ListPending(int limit) = 0;

    // False when the level does not exist.
    virtual bool AddToCounter(int64_t levelId, LevelCounter counter) = 0;
    // AddToCounter that reports once the count is on disk, or has failed: `done` runs
    // once, on this thread or another, so that the caller need not wait for the disk.
    using CounterDone = std::function<void(bool found, std::exception_ptr failure)>;
    virtual void AddToCounterThen(int64_t levelId, LevelCounter counter, CounterDone done) {
        bool found = false;
        try {
            found = AddToCounter(levelId, counter);
        } catch (...) {
            return done(false, std::current_exception());
        }
        done(found, nullptr);
    }
    virtual bool Review(int64_t levelId, bool approved, bool deleted) = 0;
    // Recommending also approves, since the moderator moves on without a review.
    virtual bool Recommend(int64_t levelId) = 0;
    virtual void CancelAllRecommendations() = 0;
    // Recompute the stored rates that the lists order by from the counters.
    virtual void RecomputeWinRates() = 0;
    virtual void RecomputeLikeRates() = 0;
};

}  // namespace vorbel::server
