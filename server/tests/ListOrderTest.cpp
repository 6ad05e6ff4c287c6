/*
 * Checks the level lists from two sides: through requests against a real store, and on ListCache
 * alone with a hand-moved clock. The ListOrderTest cases write levels and counters, ask for lists
 * by type number and compare the returned ids in order. The ListCacheTest cases pass in loaders
 * that count their calls or rows, so a test can tell an answer served from memory from one that
 * was loaded. Time moves only when a test changes its clock, so lifetimes are checked to the
 * millisecond without sleeping. A kept list must be read once before a write for the later check
 * to say anything about keeping it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <set>
#include <thread>

#include "server/tests/ServerFixture.h"

namespace vorbel::server {
namespace {

class ListOrderTest : public ServerFixture {
protected:
    // Stored directly, one millisecond apart, so that ids also run oldest to newest.
    int64_t AddLevel(bool approve = true) {
        // The clock seeds the content before the next statement advances it: at 1000 the seed is
        // 1000 and the creation time 1001. Each call therefore gets a seed of its own.
        const std::string content = testkit::SampleLevelContent(6, static_cast<uint32_t>(nowMs_.load()));
        const int64_t id = store_->AddLevel({author_, "Author", content, ++nowMs_});
        // The flags are approved, then deleted. With approve false no review is recorded, so the
        // level stays pending and should appear in no list.
        if (approve) store_->Review(id, true, false);
        return id;
    }

    // Adds one unit per call, straight to the store and without moving the clock. Set counters
    // before the first list request of a test, because a list that is already kept does not show
    // new counts until it has aged out.
    void Count(int64_t id, LevelCounter counter, int times) {
        for (int i = 0; i < times; ++i) store_->AddToCounter(id, counter);
    }

    // Set from Login at the start of a test, before the first AddLevel, which stores it as the
    // level's owner.
    int64_t author_ = 0;
};

TEST_P(ListOrderTest, EachListOrdersApprovedLevelsByItsMeaning) {
    author_ = Login("device-author").playerId;
    // Declarators are evaluated left to right, so l1 is the oldest and l4 the newest. The expected
    // orders below depend on that.
    const int64_t l1 = AddLevel(), l2 = AddLevel(), l3 = AddLevel(), l4 = AddLevel();
    // These two are created between l4 and l7, so a missing approval filter would put them in the
    // middle of the Newest list.
    const int64_t pending = AddLevel(false), rejected = AddLevel(false);
    const int64_t l7 = AddLevel();
    store_->Review(rejected, false, true);
    // l1 is the oldest level, so only the recommendation can bring it to the front of list 1.
    store_->Recommend(l1);
    // starts / wins / likes / unlikes
    Count(l1, LevelCounter::Challenge, 15), Count(l1, LevelCounter::Win, 6);
    // The win rates are l1 6/15 = 0.4, l2 18/20 = 0.9, l3 2/25 = 0.08 and l4 0/3 = 0, while l7 has
    // no starts. Relax sorts them downwards with l7 last. MostHard sorts upwards and leaves out
    // l4, whose 3 starts are under 10.
    Count(l2, LevelCounter::Challenge, 20), Count(l2, LevelCounter::Win, 18),
        Count(l2, LevelCounter::Like, 1);
    // Likes come to 5 for l3, 3 for l4 and 1 for l2. l1 and l7 tie at none, and the tie goes to
    // the newer l7.
    Count(l3, LevelCounter::Challenge, 25), Count(l3, LevelCounter::Win, 2), Count(l3, LevelCounter::Like, 5);
    Count(l4, LevelCounter::Challenge, 3), Count(l4, LevelCounter::Like, 3),
        Count(l4, LevelCounter::Unlike, 1);
    // More likes than any approved level has, so the pending level would lead list 2 if it were
    // let in.
    Count(pending, LevelCounter::Like, 50);

    struct Case {
        const char* name;
        int type;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        {"Recommend: recommended, then newest", 1, {l1, l7, l4, l3, l2}},
        {"LikeSort: most likes", 2, {l3, l4, l2, l7, l1}},
        {"Newest", 3, {l7, l4, l3, l2, l1}},
        {"Relax: highest win rate, unplayed last", 4, {l2, l1, l3, l4, l7}},
        {"MostPlayed: most starts", 5, {l3, l2, l1, l4, l7}},
        {"MostHard: lowest win rate among 10+ starts", 6, {l3, l1, l2}},
    };
    for (const Case& c : cases) EXPECT_EQ(ListIds(c.type), c.expected) << c.name;

    // List 7 has no fixed order, so only its membership is compared. Ids rise with creation, which
    // makes the expected vector already sorted.
    std::vector<int64_t> random = ListIds(7);
    std::sort(random.begin(), random.end());
    EXPECT_EQ(random, (std::vector<int64_t>{l1, l2, l3, l4, l7}));

    // Recomputing the rates from the counters changes nothing that was kept up to date.
    EXPECT_EQ(Moderate("/tools/fix_win_rate", testkit::TokenBody("")).errnoValue, 0);
    EXPECT_EQ(Moderate("/tools/fix_like_rate", testkit::TokenBody("")).errnoValue, 0);
    // Runs the same table again, so a recomputed rate that differs enough to reorder a list shows
    // up here.
    for (const Case& c : cases) EXPECT_EQ(ListIds(c.type), c.expected) << "after fix: " << c.name;
}

TEST_P(ListOrderTest, WinsBeyondStartsCountAsAFullWinRate) {
    author_ = Login("device-author").playerId;
    // lostStart has 12 wins on 10 starts, normal 9 on 10, a rate of 0.9. lostStart must rank as
    // the easier one in both lists: first in Relax, last in MostHard. Ten starts each is just
    // enough for MostHard to include them.
    const int64_t lostStart = AddLevel(), normal = AddLevel();
    Count(lostStart, LevelCounter::Challenge, 10), Count(lostStart, LevelCounter::Win, 12);
    Count(normal, LevelCounter::Challenge, 10), Count(normal, LevelCounter::Win, 9);
    EXPECT_EQ(ListIds(4), (std::vector<int64_t>{lostStart, normal}));
    EXPECT_EQ(ListIds(6), (std::vector<int64_t>{normal, lostStart}));
}

TEST_P(ListOrderTest, LimitIsCappedAndExcludesApply) {
    author_ = Login("device-author").playerId;
    std::vector<int64_t> ids;
    // Five more levels than the cap, so a list of exactly kMaxListLimit shows that the limit was
    // cut and not that the levels ran out.
    for (int i = 0; i < kMaxListLimit + 5; ++i) ids.push_back(AddLevel());
    std::reverse(ids.begin(), ids.end());  // newest first

    EXPECT_EQ(ListIds(3, 1000).size(), static_cast<size_t>(kMaxListLimit));
    EXPECT_TRUE(ListIds(3, 0).empty());
    const std::vector<int64_t> excludes(ids.begin(), ids.begin() + 5);
    const std::vector<int64_t> rest = ListIds(3, 30, excludes);
    // Excludes must be applied before the limit. Dropping the five newest gives positions 5 to 34,
    // a full 30, whereas cutting to 30 first would leave 25.
    EXPECT_EQ(rest, std::vector<int64_t>(ids.begin() + 5, ids.begin() + 35));
    for (int type = 1; type <= 7; ++type) {
        for (int64_t id : ListIds(type, 100, excludes)) {
            EXPECT_EQ(std::count(excludes.begin(), excludes.end(), id), 0) << "type " << type;
        }
    }
}

// Lists are kept between requests. A write that moves a level in or out of a list
// must show in the next list at once; counts (likes, starts, wins) keep the lists,
// which show them once the kept head has aged out.
TEST_P(ListOrderTest, EveryWriteShowsInTheNextList) {
    // Levels go in through upload and approval requests here, not through AddLevel, so the writes
    // take the same path as a player's.
    const testkit::Session s = Login("device-writer");
    const int64_t a = Upload(s, testkit::SampleLevelContent(6, 1));
    nowMs_ += 10;
    const int64_t b = Upload(s, testkit::SampleLevelContent(6, 2));
    Approve(a), Approve(b);
    // Returns a level's counter as the given list shows it, or -1 when the level is not in that
    // list, so absence cannot pass for a count of zero.
    const auto field = [this](int type, int64_t id, const char* key) {
        const testkit::Reply reply = List(type, 30);
        for (const auto& level : reply.json["data"]) {
            if (level["_id"] == id) return level[key].get<int64_t>();
        }
        return int64_t{-1};
    };
    const auto post = [this](const char* path, const std::string& body) {
        EXPECT_EQ(client_->Post(path, body).errnoValue, 0) << path;
    };
    const std::string aId = std::to_string(a);

    // Moves the clock by the whole default lifetime, after which no kept list may answer.
    const auto ageOut = [this] { nowMs_ += ServicePolicy{}.listCacheMs; };
    // These four reads load lists 3, 2, 5 and 4 before anything is counted. Without them the reads
    // after the posts would load fresh rows and show the new counts at once.
    EXPECT_EQ(ListIds(3), (std::vector<int64_t>{b, a}));
    EXPECT_EQ(ListIds(2), (std::vector<int64_t>{b, a}));
    EXPECT_EQ(field(5, a, "challengeCount"), 0);
    EXPECT_EQ(field(4, a, "winCount"), 0);
    post("/level/feedback", R"({"like":true,"levelId":)" + aId + "}");
    post("/level/challenge_count", testkit::LevelIdBody(a));
    post("/level/win_count", testkit::LevelIdBody(a));
    EXPECT_EQ(field(3, a, "likeCount"), 0) << "a count keeps the kept list";
    EXPECT_EQ(ListIds(2), (std::vector<int64_t>{b, a}));
    EXPECT_EQ(field(5, a, "challengeCount"), 0);
    ageOut();
    EXPECT_EQ(field(3, a, "likeCount"), 1);
    // One like now puts a ahead of the newer b, an order the kept list did not yet show.
    EXPECT_EQ(ListIds(2), (std::vector<int64_t>{a, b}));
    EXPECT_EQ(field(5, a, "challengeCount"), 1);
    EXPECT_EQ(field(4, a, "winCount"), 1);
    EXPECT_EQ(ListIds(1), (std::vector<int64_t>{b, a}));
    EXPECT_EQ(Moderate("/tools/recommend", testkit::LevelIdBody(a)).errnoValue, 0);
    // No ageOut here: recommending moves a level within the list, so the change must show while
    // the previous answer is still young.
    EXPECT_EQ(ListIds(1), (std::vector<int64_t>{a, b}));
    EXPECT_EQ(Moderate("/tools/cancel_recommend", testkit::TokenBody("")).errnoValue, 0);
    EXPECT_EQ(ListIds(1), (std::vector<int64_t>{b, a}));
    EXPECT_EQ(
        Moderate("/tools/review", R"({"levelId":)" + aId + R"(,"approved":false,"deleted":true})").errnoValue,
        0);
    EXPECT_EQ(ListIds(3), std::vector<int64_t>{b});
    // Approval brings the rejected level back, and it returns to its old place behind b because
    // its creation time has not changed.
    Approve(a);
    EXPECT_EQ(ListIds(3), (std::vector<int64_t>{b, a}));
    const std::string edit = testkit::EditBody(s, testkit::SampleLevelContent(7, 3), "Author", b);
    EXPECT_EQ(client_->PostSigned("/level_auth/edit", edit, s.secret).errnoValue, 0);
    EXPECT_EQ(ListIds(3), std::vector<int64_t>{a}) << "an edited level awaits review again";
    const std::string remove = R"({"token":")" + s.token + R"(","levelId":)" + aId + "}";
    EXPECT_EQ(client_->PostSigned("/level_auth/delete", remove, s.secret).errnoValue, 0);
    EXPECT_TRUE(ListIds(3).empty());
}

// A player who has played most of a list's head is answered from the store.
TEST_P(ListOrderTest, ExcludesReachingPastTheKeptHeadAreAnsweredInFull) {
    author_ = Login("device-author").playerId;
    std::vector<int64_t> newest;
    for (int i = 0; i < ListCache::kDepth + 40; ++i) newest.push_back(AddLevel());
    std::reverse(newest.begin(), newest.end());
    EXPECT_EQ(ListIds(3, 30), std::vector<int64_t>(newest.begin(), newest.begin() + 30));
    // Leaves only 10 of the first kDepth levels, too few for a list of 30. The answer must run on
    // from there: 10 levels from within that depth and 20 beyond it, in one unbroken order.
    const std::vector<int64_t> played(newest.begin(), newest.begin() + ListCache::kDepth - 10);
    EXPECT_EQ(ListIds(3, 30, played), std::vector<int64_t>(newest.begin() + ListCache::kDepth - 10,
                                                           newest.begin() + ListCache::kDepth + 20));
}

// A head past half its lifetime is reloaded by one request while the others are still
// answered from it; past the whole lifetime nobody is.
TEST(ListCacheTest, AnAgeingHeadAnswersWhileOneRequestLoadsTheNext) {
    // Atomic because the reloading thread reads the clock and counts loads alongside the test's
    // own thread.
    std::atomic<int64_t> now{0};
    ListCache cache(std::chrono::milliseconds(2000), [&now] { return now.load(); });
    std::atomic<int> loads{0};
    bool hold = false;  // set while no load runs
    std::promise<void> entered, released;
    std::shared_future<void> release = released.get_future().share();
    const ListCache::Loader load = [&](const ListQuery&) {
        LevelRecord level;
        // The load number becomes the level id, so answers built from different loads differ in
        // their text.
        level.id = ++loads;
        level.contentJson = "\"{}\"";
        if (hold) {
            // Reports that the load has begun, then blocks until released. A promise can be set
            // only once, so a second load while hold is set would throw.
            entered.set_value();
            release.wait();
        }
        return std::vector<LevelRecord>{level};
    };
    ListQuery query;
    query.list = LevelList::Newest;
    const std::optional<std::string> first = cache.Answer(query, load);
    ASSERT_TRUE(first);
    // Past half of the 2000 ms lifetime but short of the whole, the span in which the old head may
    // still answer.
    now = 1500;
    hold = true;
    std::thread reloading([&] { cache.Answer(query, load); });
    // Waits until the other thread is inside the loader; otherwise the next call could come first
    // and become the reloading request itself.
    entered.get_future().wait();
    EXPECT_EQ(cache.Answer(query, load), first) << "answered from the ageing head during the load";
    EXPECT_EQ(loads, 2);
    released.set_value();
    // The join ensures the reload has finished before hold is changed and the new head is read.
    reloading.join();
    hold = false;
    const std::optional<std::string> second = cache.Answer(query, load);
    EXPECT_NE(second, first);
    EXPECT_EQ(loads, 2) << "the head loaded at 1500 ms is fresh";
    // The second head was loaded at 1500, so its age is exactly 2000 ms. The limit itself already
    // counts as expired.
    now = 3500;
    EXPECT_NE(cache.Answer(query, load), second);
    EXPECT_EQ(loads, 3) << "a head as old as the lifetime is loaded again before any answer";
}

// Random answers from its pool of recent draws: each answer is 30 distinct listed
// levels outside the excludes and reads about one row; the pool turns over, follows a
// write at once, and holds no level past the lifetime.
TEST(ListCacheTest, RandomDrawsFromARotatingPoolThatFollowsWrites) {
    constexpr int64_t kListed = 1000;
    int64_t now = 0;
    ListCache cache(std::chrono::milliseconds(2000), [&now] { return now; });
    int64_t removed = 0;  // a level taken out of the lists
    int64_t likes = 0;    // every level's like count, as the store has it
    size_t rowsRead = 0;
    const ListCache::IdsLoader ids = [&] {
        std::vector<int64_t> all;
        for (int64_t id = 1; id <= kListed; ++id) {
            if (id != removed) all.push_back(id);
        }
        return all;
    };
    const ListCache::RowsLoader rows = [&](const std::vector<int64_t>& chosen) {
        std::vector<LevelRecord> levels;
        for (int64_t id : chosen) {
            // Counts each requested id, even one that yields no row, so rowsRead measures what the
            // cache asked of the store.
            ++rowsRead;
            if (id == removed) continue;  // read by id, but no longer listed
            LevelRecord level;
            level.id = id;
            level.likeCount = likes;
            level.contentJson = "\"{}\"";
            levels.push_back(level);
        }
        return levels;
    };
    ListQuery query;
    query.list = LevelList::Random;
    query.limit = 30;
    const auto draw = [&] {
        // ASSERT macros cannot be used in a lambda that returns a value, so a missing answer is
        // recorded as a failure and gives an empty vector.
        const std::optional<std::string> answer = cache.RandomAnswer(query, ids, rows);
        EXPECT_TRUE(answer);
        std::vector<std::pair<int64_t, int64_t>> idsAndLikes;  // of each level
        if (!answer) return idsAndLikes;
        const nlohmann::json parsed = nlohmann::json::parse(*answer);
        for (const auto& level : parsed["data"])
            idsAndLikes.emplace_back(level["_id"].get<int64_t>(), level["likeCount"].get<int64_t>());
        return idsAndLikes;
    };

    query.excludes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::set<int64_t> seen;
    std::vector<std::pair<int64_t, int64_t>> previous;
    constexpr size_t kAnswers = 1000;
    for (size_t i = 0; i < kAnswers; ++i) {
        const auto answer = draw();
        std::set<int64_t> distinct;
        for (const auto& [id, like] : answer) {
            distinct.insert(id);
            EXPECT_GT(id, 10) << "excluded";
        }
        // Catches short answers as well as repeated levels, since either leaves fewer than 30
        // distinct ids.
        ASSERT_EQ(distinct.size(), 30u) << "answer " << i;
        EXPECT_NE(answer, previous);
        seen.insert(distinct.begin(), distinct.end());
        previous = answer;
    }
    // The 1000 answers hold 30,000 levels between them, yet fewer than 1000 rows may be read.
    EXPECT_LT(rowsRead, kAnswers) << "answered from the pool, not read row by row";
    // More distinct levels than the pool holds at one time can appear only if its entries are
    // replaced along the way.
    EXPECT_GT(seen.size(), ListCache::kRandomPool + 100) << "the pool turns over";

    // A write drops the pool: the next answer already follows it.
    removed = 42;
    likes = 5;
    cache.Invalidate();
    // 200 draws of 30 make 6,000 picks, enough to bring out a stale entry left anywhere in the
    // pool.
    for (int i = 0; i < 200; ++i) {
        for (const auto& [id, like] : draw()) {
            ASSERT_NE(id, removed) << "answer " << i;
            ASSERT_EQ(like, 5) << "answer " << i;
        }
    }
    // Counts keep the pool; its levels show them once the lifetime has passed.
    likes = 9;
    now += 1999;
    EXPECT_EQ(draw().front().second, 5);
    // The clock stood at 0 while the pool was filled, so it reaches exactly 2000 here and every
    // level must have been read again.
    now += 1;
    for (const auto& [id, like] : draw()) EXPECT_EQ(like, 9);
}

// Runs each TEST_P above once per store, so both must order lists alike. The ListCacheTest cases
// use no store and run once.
INSTANTIATE_TEST_SUITE_P(Stores, ListOrderTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         StoreName);

}  // namespace
}  // namespace vorbel::server
