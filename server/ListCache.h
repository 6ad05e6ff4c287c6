#pragma once
// The head of each ordered lobby list, kept as written answer bytes, so that a
// list request costs a copy rather than a query. Every write that changes which
// levels a list holds drops it (Invalidate); a head also ages out after `lifetime`,
// which bounds how stale counts, and writes through other servers, can leave it.
// Past half its lifetime one request loads the next head while the others are still
// answered from the current one, so that a reload stalls no list.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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
    // A Random answer: a uniform sample of the kept ids of every listed level (loaded
    // with `ids`, aged and dropped as the heads are), outside the excludes, the rows
    // read with `rows`. None when the cache is off or the sample falls short.
    std::optional<std::string> RandomAnswer(const ListQuery& query, const IdsLoader& ids,
                                            const RowsLoader& rows);
    void Invalidate();

private:
    struct Head {
        uint64_t generation = 0;
        int64_t loadedAtMs = 0;
        std::vector<int64_t> ids;
        std::vector<std::string> levels;  // each written by AppendLevelJson
        bool whole = false;               // no listed level lies beyond it
    };
    using Builder = std::function<void(Head&)>;  // fills ids (and levels) of a new head
    std::shared_ptr<const Head> Current(size_t list, const Builder& build);
    std::shared_ptr<const Head> Load(size_t list, const Builder& build);
    void FillHead(Head& head, const ListQuery& query, const Loader& load);

    std::chrono::milliseconds lifetime_;
    Clock clock_;
    std::atomic<uint64_t> generation_{1};
    std::mutex mutex_;  // guards heads_
    // The six ordered lists, then Random's ids.
    static constexpr size_t kRandom = 6;
    std::array<std::shared_ptr<const Head>, 7> heads_;
    std::array<std::mutex, 7> loading_;  // one load per list at a time
};

}  // namespace vorbel::server
