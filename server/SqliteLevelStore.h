#pragma once
// LevelStore on one SQLite file (or ":memory:"): one writing connection and a few
// reading ones, each used by one thread at a time; every statement is prepared
// once with bound parameters.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/LevelStore.h"

namespace vorbel::server {

class SqliteLevelStore final : public LevelStore {
public:
    // Creates the schema when missing. Throws StoreError when the file cannot be used.
    explicit SqliteLevelStore(const std::string& path);
    ~SqliteLevelStore() override;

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
    void AddToCounterThen(int64_t levelId, LevelCounter counter, CounterDone done) override;
    bool Review(int64_t levelId, bool approved, bool deleted) override;
    bool Recommend(int64_t levelId) override;
    void CancelAllRecommendations() override;
    void RecomputeWinRates() override;
    void RecomputeLikeRates() override;

private:
    static constexpr int kReaderConnections = 4;
    struct Writer;
    struct Reader;
    Reader& LockReader(std::unique_lock<std::mutex>& lock);
    static std::vector<int64_t> SampleListedIds(Reader& r, const ListQuery& query,
                                                const std::string& excludesJson);
    static std::vector<LevelRecord> ReadByIds(Reader& r, const std::vector<int64_t>& ids, bool listedOnly);

    // Counts arriving together share one transaction, so one wait for the disk. They
    // are committed by a thread of the store's own, which reports each count once its
    // batch is on disk: no caller waits for the disk unless it asks to.
    struct CountBatch;
    void CommitCounts(CountBatch& batch);
    void CommitCountsUntilStopped();

    std::unique_ptr<Writer> writer_;
    std::vector<std::unique_ptr<Reader>> readers_;
    std::atomic<size_t> nextReader_{0};
    std::mutex countsMutex_;  // guards openCounts_ and stopCounts_
    std::condition_variable countsQueued_;
    std::unique_ptr<CountBatch> openCounts_;
    bool stopCounts_ = false;
    std::thread countWriter_;  // last: it starts once everything it uses exists
};

}  // namespace vorbel::server
