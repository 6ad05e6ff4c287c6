#pragma once
// LevelStore on PostgreSQL, for several servers sharing one database: a few
// connections, each used by one thread at a time, every statement prepared on
// each. The schema is created and migrated when the store opens; servers opening
// at once take turns (an advisory lock).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/LevelStore.h"

namespace vorbel::server {

class PgConnection;

inline constexpr int kPgSchemaVersion = 2;

class PgLevelStore final : public LevelStore {
public:
    // `conninfo`: a postgresql:// URL or libpq connection string. Throws
    // StoreError when the database cannot be reached or migrated.
    explicit PgLevelStore(const std::string& conninfo, int connections = 4);
    ~PgLevelStore() override;

    int64_t FindOrCreatePlayer(std::string_view deviceId, int64_t platform, std::string_view socialTokenHash,
                               int64_t nowMs) override;
    int64_t SignIn(const NewSession& session) override;
    std::optional<SessionRecord> FindSession(std::string_view tokenHash, int64_t notBeforeMs) override;

    int64_t AddLevel(const NewLevel& level) override;
    std::optional<int64_t> FindSameLevel(const NewLevel& level, int64_t sinceMs) override;
    int64_t AddLevelOnce(const NewLevel& level, int64_t sinceMs) override;
    bool ReplaceLevel(int64_t levelId, const NewLevel& level) override;
    bool DeleteLevel(int64_t levelId, int64_t ownerId) override;

    std::vector<LevelRecord> ListApproved(const ListQuery& query) override;
    std::vector<int64_t> ListedIds() override;
    std::vector<LevelRecord> ListedLevels(const std::vector<int64_t>& ids) override;
    std::vector<LevelRecord> ListOwn(int64_t playerId, int limit) override;
    std::vector<LevelRecord> ListPending(int limit) override;

    bool AddToCounter(int64_t levelId, LevelCounter counter) override;
    bool Review(int64_t levelId, bool approved, bool deleted) override;
    bool Recommend(int64_t levelId) override;
    void CancelAllRecommendations() override;
    void RecomputeWinRates() override;
    void RecomputeLikeRates() override;

    // The plan PostgreSQL chooses for ordered list `list` with the table's current
    // statistics (tests check that none sorts).
    std::string ExplainList(LevelList list);

private:
    struct Slot;
    class Lease;
    Lease Take();
    std::vector<LevelRecord> SampleListed(PgConnection& db, const ListQuery& query);
    static std::vector<LevelRecord> ListedInOrder(PgConnection& db, const std::vector<int64_t>& ids);

    std::vector<std::unique_ptr<Slot>> slots_;
    std::atomic<size_t> next_{0};
};

}  // namespace vorbel::server
