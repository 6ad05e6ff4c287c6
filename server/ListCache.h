#pragma once
// The head of each ordered lobby list, kept as written answer bytes, so that a
// list request costs a copy rather than a query. Every write that changes which
// levels a list holds drops it (Invalidate); a head also ages out after `lifetime`,
// which bounds how stale counts, and writes through other servers, can leave it.
// Past half its lifetime one request loads the next head while the others are still
// answered from the current one, so that a reload stalls no list. Random, which has
// no head, answers from a pool of recently drawn levels kept the same way.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "server/LevelStore.h"

namespace vorbel::server {

class ListCache {
public:
    using Clock = std::function<int64_t()>;  // milliseconds
    using Loader = std::function<std::vector<LevelRecord>(const ListQuery&)>;
    using IdsLoader = std::function<std::vector<int64_t>()>;
    using RowsLoader = std::function<std::vector<LevelRecord>(const std::vector<int64_t>&)>;

    // Levels and bytes kept per list: enough for the largest limit after a
    // player's usual excludes, without holding a large share of the table.
    static constexpr int kDepth = 160;
    static constexpr size_t kMaxBytesPerList = 2 * 1024 * 1024;

    // A lifetime of zero turns the cache off. `clock` is the service's clock.
    ListCache(std::chrono::milliseconds lifetime, Clock clock);

    // The answer to `query` from the kept head, loading it with `load` when it is
    // missing or old. None when the head cannot answer (Random, or too many of its
    // levels excluded): the caller then asks the store.
    std::optional<std::string> Answer(const ListQuery& query, const Loader& load);
    // A Random answer, outside the excludes: levels drawn uniformly from the pool of
    // recently drawn listed levels, every kRandomRefreshEvery-th answer first adding
    // kRandomRefreshRows fresh draws to it. The
    // draws come from the kept ids of every listed level (loaded with `ids`, aged and
    // dropped as the heads are), their rows read with `rows`; pooled levels age out and
    // are dropped as the heads are. While the pool is too small to answer (after a
    // write, or when quiet), the answer is a fresh draw of its own, which joins the
    // pool. None when the cache is off or a fresh draw falls short.
    std::optional<std::string> RandomAnswer(const ListQuery& query, const IdsLoader& ids,
                                            const RowsLoader& rows);

    // Levels Random's pool holds, and how often answers add fresh draws to it. Under
    // load the pool turns over many times a second, so answers stay random while half
    // a row per answer is read (a reader's first row after a commit costs the most,
    // so the fresh rows are read together); two answers close together share about
    // limit * limit / kRandomPool levels (3.5 of 30).
    static constexpr size_t kRandomPool = 256;
    static constexpr size_t kRandomRefreshEvery = 4;
    static constexpr size_t kRandomRefreshRows = 2;
    void Invalidate();

private:
    struct Head {
        uint64_t generation = 0;
        int64_t loadedAtMs = 0;
        std::vector<int64_t> ids;
        // The levels' objects, as AppendLevelJson writes them, one after another in one
        // allocation (scattered, the heads' texts kept pages of freed answers from going
        // back to the system); level i ends at ends[i].
        std::string texts;
        std::vector<size_t> ends;
        bool whole = false;  // no listed level lies beyond it
        std::string_view Level(size_t i) const {
            const size_t begin = i == 0 ? 0 : ends[i - 1];
            return std::string_view(texts).substr(begin, ends[i] - begin);
        }
    };
    using Builder = std::function<void(Head&)>;  // fills ids (and levels) of a new head
    std::shared_ptr<const Head> Current(size_t list, const Builder& build);
    std::shared_ptr<const Head> Load(size_t list, const Builder& build);
    void FillHead(Head& head, const ListQuery& query, const Loader& load);

    // One level of Random's pool, as its answer text.
    struct Pooled {
        int64_t id = 0;
        int64_t loadedAtMs = 0;
        std::shared_ptr<const std::string> json;
    };
    std::vector<Pooled> Pool(const std::vector<LevelRecord>& levels, int64_t loadedAtMs) const;
    // Under poolMutex_.
    void AddToPool(std::vector<Pooled>& levels, uint64_t generation);
    void DropFromPool(size_t slot);
    std::vector<std::shared_ptr<const std::string>> DrawFromPool(size_t wanted,
                                                                 const std::unordered_set<int64_t>& excluded);

    std::chrono::milliseconds lifetime_;
    Clock clock_;
    std::atomic<uint64_t> generation_{1};
    std::mutex mutex_;  // guards heads_
    // The six ordered lists, then Random's ids.
    static constexpr size_t kRandom = 6;
    std::array<std::shared_ptr<const Head>, 7> heads_;
    std::array<std::mutex, 7> loading_;  // one load per list at a time

    std::mutex poolMutex_;  // guards the pool's members below
    uint64_t poolGeneration_ = 0;
    std::vector<Pooled> pool_;  // kRandomPool slots, filled in turn from poolNext_
    size_t poolNext_ = 0;
    size_t poolFilled_ = 0;
    size_t poolBytes_ = 0;
    std::unordered_set<int64_t> pooledIds_;
    std::atomic<uint64_t> randomAnswers_{0};
};

}  // namespace vorbel::server
