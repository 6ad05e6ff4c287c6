// The review list and the position in it, against a scripted level service.
#include <optional>
#include <string>

#include "game/online/HttpMan.h"
#include "game/online/ReviewMan.h"
#include "game/online/tests/OnlineTestSupport.h"

namespace vorbel {
namespace {

using Levels = std::optional<std::vector<ServerLevelConfig>>;

constexpr const char* kReviewList = "/level/review_list";

// A review list answer of levels with ids first, first + 1, ...
std::string ListAnswer(int count, int first = 1) {
    // A count of 2 with first 100 gives the ids 100 and 101; a count of 0 leaves the data array
    // empty.
    std::string data;
    for (int i = 0; i < count; ++i)
        data +=
            (i ? "," : "") + std::string(R"({"_id":)") + std::to_string(first + i) + R"(,"playerName":"A"})";
    return R"({"errno":0,"errmsg":"","data":[)" + data + "]}";
}

class ReviewManTest : public testing::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        ASSERT_TRUE(service_.Start());
        const std::string address = service_.Address();
        // Splits at the last colon, the one before the port, since the scheme has a colon too.
        const size_t colon = address.rfind(':');
        HttpMan::Instance().SetServiceEndpoint({address.substr(0, colon), address.substr(colon + 1), "s"});
        HttpMan::Instance().SetModeratorKey("mod-key");
    }

    ReviewMan& review() { return ReviewMan::Instance(); }
    size_t Fetches() const {
        size_t n = 0;
        // The comparison adds 1 for a request to the review list and 0 for any other.
        for (const auto& r : service_.received()) n += r.path == kReviewList;
        return n;
    }
    // Fetches a list of `count` levels and waits for it.
    void Load(int count) {
        // The reply set here stays in place for later fetches until a test sets another. The
        // callback's result is not checked, only that it came.
        service_.SetReply(kReviewList, {200, ListAnswer(count)});
        bool done = false;
        review().FetchLevels([&](bool, const Levels&) { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; }));
    }
    // Returns without waiting when no fetch is running, so it also serves the cases where none is
    // expected.
    void Settle() {
        StepUntil([&] { return !review().IsFetching(); });
    }

    testing::FakeLevelService service_;
};

TEST_F(ReviewManTest, AFetchWhileOneRunsSendsNothingAndNeverCallsBack) {
    service_.SetReply(kReviewList, {200, ListAnswer(3)});
    int first = 0, second = 0;
    Levels got;
    // This callback must run exactly once, although a second fetch is asked for before the answer
    // arrives.
    review().FetchLevels([&](bool ok, const Levels& levels) {
        ++first;
        EXPECT_TRUE(ok);
        got = levels;
    });
    review().FetchLevels([&](bool, const Levels&) { ++second; });
    ASSERT_TRUE(StepUntil([&] { return first == 1; }));
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Fetches(), 1u);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size(), 3u);
    EXPECT_FALSE(review().IsFetching());
}

TEST_F(ReviewManTest, AFailedFetchKeepsTheListAndAllowsTheNext) {
    Load(4);
    // The HTTP status is 200, so it is the errno in the body that makes this fetch fail. The
    // callback gets no list, while the four levels loaded before stay.
    service_.SetReply(kReviewList, {200, R"({"errno":8,"errmsg":"moderator key required"})"});
    std::optional<bool> ok;
    Levels got;
    review().FetchLevels([&](bool r, const Levels& levels) {
        ok = r;
        got = levels;
    });
    ASSERT_TRUE(StepUntil([&] { return ok.has_value(); }));
    EXPECT_FALSE(*ok);
    EXPECT_FALSE(got);
    EXPECT_EQ(review().levelConfigs.size(), 4u);
    EXPECT_FALSE(review().IsFetching());
}

// Moving through a list of 10: only the last two positions fetch a new list, which
// then starts again at its first level.
TEST_F(ReviewManTest, TheLastTwoLevelsFetchANewListInTheBackground) {
    struct Case {
        size_t idx;
        bool fetches;
    };
    for (const Case c : {Case{0, false}, Case{7, false}, Case{8, true}, Case{9, true}}) {
        // Each round begins with ten levels, ids 1 to 10, whatever list the round before left
        // behind.
        Load(10);
        const size_t before = Fetches();
        review().ChooseLevelId(c.idx);
        // The new list starts at id 100, so the current id shows which list is in use. At index 7
        // nothing is fetched and the level keeps id 8; at index 8 the list is replaced, the index
        // returns to 0 and the id becomes 100.
        service_.SetReply(kReviewList, {200, ListAnswer(5, 100)});
        review().CheckAndLoadNext();
        // Without this wait the checks could run before the background answer has replaced the
        // list.
        Settle();
        EXPECT_EQ(Fetches() - before, c.fetches ? 1u : 0u) << "index " << c.idx;
        EXPECT_EQ(review().levelIdx, c.fetches ? 0u : c.idx) << "index " << c.idx;
        ASSERT_NE(review().GetCurrentLevelConfig(), nullptr);
        EXPECT_EQ(review().GetCurrentLevelConfig()->_id, c.fetches ? 100 : static_cast<int>(c.idx) + 1);
    }
}

TEST_F(ReviewManTest, NoLevelPastTheEndOfTheList) {
    Load(2);
    // Index 1 is the last of two levels, so nothing follows it. Moving on is still allowed and
    // leaves no current level, which reads as a null pointer.
    review().ChooseLevelId(1);
    EXPECT_TRUE(review().IsReview());
    EXPECT_FALSE(review().HasNextChallenge());
    review().EnterNextLevel();
    EXPECT_EQ(review().GetCurrentLevelConfig(), nullptr);
}

TEST_F(ReviewManTest, ALevelDecidedHereIsLeftOutOfAListFetchedBeforeTheServiceKnew) {
    // The background fetch can be answered before the decision sent just ahead of it.
    review().MarkDecided(1);
    // The service still lists the ids 1, 2 and 3, but level 1 was marked before the fetch, so only
    // 2 and 3 are kept, in their order.
    Load(3);
    ASSERT_EQ(review().levelConfigs.size(), 2u);
    EXPECT_EQ(review().levelConfigs[0]._id, 2);
    EXPECT_EQ(review().levelConfigs[1]._id, 3);
}

}  // namespace
}  // namespace vorbel
