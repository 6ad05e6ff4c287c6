#include "server/ListCache.h"

#include <malloc.h>

#include <algorithm>

#include "server/Answers.h"

namespace vorbel::server {

ListCache::ListCache(std::chrono::milliseconds lifetime, Clock clock)
    : lifetime_(lifetime), clock_(std::move(clock)) {}

void ListCache::Invalidate() {
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

std::shared_ptr<const ListCache::Head> ListCache::Current(size_t list, const ListQuery& query,
                                                          const Loader& load) {
    // A head is good while no write has dropped it and it is younger than the lifetime;
    // past half of that, one request loads the next while the others go on with it.
    const auto age = [this](const std::shared_ptr<const Head>& head) {
        if (!head || head->generation != generation_.load(std::memory_order_acquire)) return int64_t{-1};
        return clock_() - head->loadedAtMs;  // a clock set back counts as old
    };
    const int64_t lifetime = lifetime_.count();
    std::shared_ptr<const Head> current;
    {
        std::lock_guard lock(mutex_);
        current = heads_[list];
    }
    const int64_t currentAge = age(current);
    if (currentAge >= 0 && currentAge < lifetime / 2) return current;
    if (currentAge >= 0 && currentAge < lifetime) {
        std::unique_lock loading(loading_[list], std::try_to_lock);
        if (!loading.owns_lock()) return current;  // another request is loading the next
        {
            std::lock_guard lock(mutex_);
            const int64_t loadedAge = age(heads_[list]);
            if (loadedAge >= 0 && loadedAge < lifetime / 2) return heads_[list];  // just loaded
        }
        return Load(list, query, load);
    }
    std::lock_guard loading(loading_[list]);
    {
        std::lock_guard lock(mutex_);
        const int64_t loadedAge = age(heads_[list]);
        if (loadedAge >= 0 && loadedAge < lifetime) return heads_[list];  // loaded while this one waited
    }
    return Load(list, query, load);
}

// Under loading_[list].
std::shared_ptr<const ListCache::Head> ListCache::Load(size_t list, const ListQuery& query,
                                                       const Loader& load) {
    // Taken before the load: a write during it leaves the head already old.
    const uint64_t generation = generation_.load(std::memory_order_acquire);
    auto head = std::make_shared<Head>();
    head->generation = generation;
    head->loadedAtMs = clock_();
    ListQuery all = query;
    all.excludes.clear();
    all.limit = kDepth;
    std::vector<LevelRecord> levels = load(all);
    head->whole = levels.size() < static_cast<size_t>(kDepth);
    size_t bytes = 0;
    for (LevelRecord& level : levels) {
        std::string text;
        AppendLevelJson(text, level);
        const int64_t id = level.id;
        level = LevelRecord();  // its content's memory serves the next level's text
        bytes += text.size();
        if (bytes > kMaxBytesPerList) {
            head->whole = false;
            break;
        }
        head->ids.push_back(id);
        head->levels.push_back(std::move(text));
    }
    levels.clear();
    levels.shrink_to_fit();
    {
        std::lock_guard lock(mutex_);
        heads_[list] = head;
    }
    // A load passes a few MiB through this worker's allocator arena, which keeps
    // freed memory (see main); hand it back, as loads are rare next to requests.
    ::malloc_trim(0);
    return head;
}

std::optional<std::string> ListCache::Answer(const ListQuery& query, const Loader& load) {
    const size_t list = static_cast<size_t>(query.list) - static_cast<size_t>(LevelList::Recommend);
    if (lifetime_.count() <= 0 || query.list == LevelList::Random || list >= heads_.size())
        return std::nullopt;
    const std::shared_ptr<const Head> head = Current(list, query, load);

    std::vector<int64_t> excluded = query.excludes;
    std::sort(excluded.begin(), excluded.end());
    std::vector<std::string_view> chosen;
    const size_t wanted = static_cast<size_t>(std::max(query.limit, 0));
    for (size_t i = 0; i < head->ids.size() && chosen.size() < wanted; ++i) {
        if (!std::binary_search(excluded.begin(), excluded.end(), head->ids[i]))
            chosen.push_back(head->levels[i]);
    }
    if (chosen.size() < wanted && !head->whole) return std::nullopt;
    return LevelsAnswerOfJson(chosen);
}

}  // namespace vorbel::server
