#include "server/ListCache.h"

#include <algorithm>
#include <random>
#include <unordered_set>

#include "server/Answers.h"
#include "server/ThreadRandom.h"

namespace vorbel::server {

ListCache::ListCache(std::chrono::milliseconds lifetime, Clock clock)
    : lifetime_(lifetime), clock_(std::move(clock)) {}

void ListCache::Invalidate() {
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

std::shared_ptr<const ListCache::Head> ListCache::Current(size_t list, const Builder& build) {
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
        return Load(list, build);
    }
    std::lock_guard loading(loading_[list]);
    {
        std::lock_guard lock(mutex_);
        const int64_t loadedAge = age(heads_[list]);
        if (loadedAge >= 0 && loadedAge < lifetime) return heads_[list];  // loaded while this one waited
    }
    return Load(list, build);
}

// Under loading_[list].
std::shared_ptr<const ListCache::Head> ListCache::Load(size_t list, const Builder& build) {
    // Taken before the load: a write during it leaves the head already old.
    const uint64_t generation = generation_.load(std::memory_order_acquire);
    auto head = std::make_shared<Head>();
    head->generation = generation;
    head->loadedAtMs = clock_();
    build(*head);
    {
        std::lock_guard lock(mutex_);
        heads_[list] = head;
    }
    return head;
}

void ListCache::FillHead(Head& head, const ListQuery& query, const Loader& load) {
    ListQuery all = query;
    all.excludes.clear();
    all.limit = kDepth;
    const std::vector<LevelRecord> levels = load(all);
    head.whole = levels.size() < static_cast<size_t>(kDepth);
    size_t estimate = 0;
    for (const LevelRecord& level : levels)
        estimate += level.contentJson.size() + level.playerName.size() + 256;
    head.texts.reserve(std::min(estimate, kMaxBytesPerList + 1));
    for (const LevelRecord& level : levels) {
        const size_t begin = head.texts.size();
        AppendLevelJson(head.texts, level);
        if (head.texts.size() > kMaxBytesPerList) {
            head.texts.resize(begin);
            head.whole = false;
            break;
        }
        head.ids.push_back(level.id);
        head.ends.push_back(head.texts.size());
    }
    if (head.texts.capacity() - head.texts.size() > 64 * 1024) head.texts.shrink_to_fit();  // cut short
}

std::optional<std::string> ListCache::Answer(const ListQuery& query, const Loader& load) {
    const size_t list = static_cast<size_t>(query.list) - static_cast<size_t>(LevelList::Recommend);
    if (lifetime_.count() <= 0 || list >= kRandom) return std::nullopt;
    const std::shared_ptr<const Head> head =
        Current(list, [&](Head& fresh) { FillHead(fresh, query, load); });

    std::vector<int64_t> excluded = query.excludes;
    std::sort(excluded.begin(), excluded.end());
    std::vector<std::string_view> chosen;
    const size_t wanted = static_cast<size_t>(std::max(query.limit, 0));
    for (size_t i = 0; i < head->ids.size() && chosen.size() < wanted; ++i) {
        if (!std::binary_search(excluded.begin(), excluded.end(), head->ids[i]))
            chosen.push_back(head->Level(i));
    }
    if (chosen.size() < wanted && !head->whole) return std::nullopt;
    return LevelsAnswerOfJson(chosen);
}

std::vector<ListCache::Pooled> ListCache::Pool(const std::vector<LevelRecord>& levels,
                                               int64_t loadedAtMs) const {
    std::vector<Pooled> pooled;
    pooled.reserve(levels.size());
    for (const LevelRecord& level : levels) {
        auto text = std::make_shared<std::string>();
        AppendLevelJson(*text, level);
        pooled.push_back({level.id, loadedAtMs, std::move(text)});
    }
    return pooled;
}

void ListCache::DropFromPool(size_t slot) {
    Pooled& p = pool_[slot];
    if (!p.json) return;
    poolBytes_ -= p.json->size();
    pooledIds_.erase(p.id);
    --poolFilled_;
    p = Pooled();
}

// Each level takes the oldest slot; levels read before the last write are not taken.
void ListCache::AddToPool(std::vector<Pooled>& levels, uint64_t generation) {
    if (generation < poolGeneration_) return;
    if (generation > poolGeneration_ || pool_.empty()) {
        pool_.assign(kRandomPool, Pooled());
        pooledIds_.clear();
        poolNext_ = poolFilled_ = poolBytes_ = 0;
        poolGeneration_ = generation;
    }
    for (Pooled& level : levels) {
        if (pooledIds_.count(level.id) != 0) continue;
        const size_t slot = poolNext_;
        poolNext_ = (poolNext_ + 1) % kRandomPool;
        DropFromPool(slot);
        poolBytes_ += level.json->size();
        pooledIds_.insert(level.id);
        ++poolFilled_;
        pool_[slot] = std::move(level);
        // Within the bytes of a list, dropping the next oldest.
        for (size_t next = poolNext_, n = 0; poolBytes_ > kMaxBytesPerList && n < kRandomPool; ++n) {
            DropFromPool(next);
            next = (next + 1) % kRandomPool;
        }
    }
}

// `wanted` distinct pooled levels outside the excludes and younger than the lifetime,
// uniformly; fewer when the pool is too small or too old to give them.
std::vector<std::shared_ptr<const std::string>> ListCache::DrawFromPool(
    size_t wanted, const std::unordered_set<int64_t>& excluded) {
    std::vector<std::shared_ptr<const std::string>> drawn;
    if (poolGeneration_ != generation_.load(std::memory_order_acquire)) return drawn;
    // Drawn from too few levels, answers close together would mostly repeat each other.
    if (poolFilled_ < std::max(2 * wanted, kRandomPool / 2)) return drawn;
    const int64_t now = clock_();
    std::mt19937_64& random = ThreadRandom();
    std::uniform_int_distribution<size_t> pick(0, kRandomPool - 1);
    std::vector<size_t> taken;
    for (size_t tries = wanted * 4 + 8; tries > 0 && drawn.size() < wanted; --tries) {
        const size_t slot = pick(random);
        const Pooled& p = pool_[slot];
        const int64_t age = now - p.loadedAtMs;
        if (!p.json || age < 0 || age >= lifetime_.count() || excluded.count(p.id) != 0) continue;
        if (std::find(taken.begin(), taken.end(), slot) != taken.end()) continue;
        taken.push_back(slot);
        drawn.push_back(p.json);
    }
    return drawn;
}

std::optional<std::string> ListCache::RandomAnswer(const ListQuery& query, const IdsLoader& ids,
                                                   const RowsLoader& rows) {
    if (lifetime_.count() <= 0) return std::nullopt;
    const std::shared_ptr<const Head> listed = Current(kRandom, [&](Head& fresh) {
        fresh.ids = ids();
        fresh.whole = true;
    });
    const size_t wanted = static_cast<size_t>(std::max(query.limit, 0));
    if (wanted == 0) return LevelsAnswer({});
    const std::vector<int64_t>& all = listed->ids;
    if (all.empty()) return LevelsAnswer({});
    const std::unordered_set<int64_t> excluded(query.excludes.begin(), query.excludes.end());
    std::mt19937_64& random = ThreadRandom();
    std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
    // Taken before the rows are read: a write during the read leaves them out of the pool.
    const uint64_t generation = generation_.load(std::memory_order_acquire);
    const int64_t loadedAtMs = clock_();

    std::vector<Pooled> freshLevels;
    if (randomAnswers_.fetch_add(1, std::memory_order_relaxed) % kRandomRefreshEvery == 0) {
        std::vector<int64_t> fresh;
        for (size_t i = 0; i < kRandomRefreshRows; ++i) fresh.push_back(all[pick(random)]);
        freshLevels = Pool(rows(fresh), loadedAtMs);
    }
    std::vector<std::shared_ptr<const std::string>> drawn;
    {
        std::lock_guard lock(poolMutex_);
        if (!freshLevels.empty()) AddToPool(freshLevels, generation);
        drawn = DrawFromPool(wanted, excluded);
    }
    if (drawn.size() < wanted) {
        // The pool cannot answer: a draw of this answer's own, which then joins the pool.
        std::unordered_set<int64_t> taken;
        std::vector<int64_t> chosen;
        for (size_t tries = wanted * 4 + 8; tries > 0 && chosen.size() < wanted; --tries) {
            const int64_t id = all[pick(random)];
            if (excluded.count(id) == 0 && taken.insert(id).second) chosen.push_back(id);
        }
        // Few levels left after the excludes: the store draws from what remains.
        if (chosen.size() < wanted) return std::nullopt;
        std::vector<Pooled> levels = Pool(rows(chosen), loadedAtMs);
        drawn.clear();
        for (const Pooled& level : levels) drawn.push_back(level.json);
        std::lock_guard lock(poolMutex_);
        AddToPool(levels, generation);
    }
    std::vector<std::string_view> texts;
    texts.reserve(drawn.size());
    for (const auto& text : drawn) texts.push_back(*text);
    return LevelsAnswerOfJson(texts);
}

}  // namespace vorbel::server
