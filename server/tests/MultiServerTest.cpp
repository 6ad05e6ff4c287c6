/*
 * Checks that two level servers sharing one database act as one service, apart from a bounded
 * delay in their lists. SetUp builds two full stacks of store, service, server and client on the
 * same connection string, and both read the same hand-set clock. The test writes through one
 * server, expects that server to show the change at once, then calls PassListLifetime before
 * expecting it from the other. Sessions, uploads and the review list need no such wait.
 */
#include <gtest/gtest.h>

#include <array>

#include "server/tests/ServerFixture.h"

namespace vorbel::server {
namespace {

using testkit::LevelIdBody;
using testkit::TokenBody;

constexpr int kNewest = 3;
constexpr int kRecommend = 1;
// Used both as the services' policy and as the step of PassListLifetime, so the two cannot drift
// apart.
constexpr int64_t kListCacheMs = 2000;

// Two level servers on one PostgreSQL database, as behind a reverse proxy, with
// one clock the test sets by hand.
class MultiServerTest : public ::testing::Test {
protected:
    // The service refers to the store and the server to the service, so the members are declared
    // in that order and destroyed in reverse. The thread must be joined before it is destroyed, or
    // the process terminates; TearDown does that.
    struct Instance {
        std::unique_ptr<PgLevelStore> store;
        std::unique_ptr<LevelService> service;
        std::unique_ptr<LevelServer> server;
        std::unique_ptr<testkit::LevelClient> client;
        std::thread serving;
    };

    void SetUp() override {
        testkit::TemporaryPostgres& pg = testkit::TemporaryPostgres::Shared();
        // The skip leaves SetUp here with the instances still empty, and TearDown runs all the
        // same.
        if (!pg.available()) GTEST_SKIP() << "PostgreSQL unavailable: " << pg.problem();
        // Called once, outside the loop: a call per instance would give the servers separate
        // databases.
        const std::string conninfo = pg.NewDatabase();
        ServicePolicy policy;
        policy.appSecret = ServerFixture::kAppSecret;
        policy.moderatorKey = ServerFixture::kModeratorKey;
        policy.listCacheMs = kListCacheMs;
        for (Instance& i : instances_) {
            i.store = std::make_unique<PgLevelStore>(conninfo);
            i.service = std::make_unique<LevelService>(*i.store, policy, [this] { return nowMs_.load(); });
            i.server = std::make_unique<LevelServer>(*i.service, HttpLimits{});
            // Port 0 lets the system choose a free port, so the two servers do not collide. The
            // client needs the number returned.
            const int port = i.server->Bind("127.0.0.1", 0);
            ASSERT_GT(port, 0);
            // Holding a reference is sound because the instances live in a member array that is
            // never resized.
            i.serving = std::thread([&i] { i.server->Serve(); });
            i.client = std::make_unique<testkit::LevelClient>("127.0.0.1", port);
        }
    }

    void TearDown() override {
        for (Instance& i : instances_) {
            // A skipped or failed SetUp can leave an instance without a server or a running
            // thread, hence both checks. Stop comes before join, since the thread runs until Serve
            // returns.
            if (i.server) i.server->Stop();
            if (i.serving.joinable()) i.serving.join();
        }
    }

    testkit::LevelClient& A() { return *instances_[0].client; }
    testkit::LevelClient& B() { return *instances_[1].client; }

    static std::vector<int64_t> Ids(const testkit::Reply& reply) {
        std::vector<int64_t> ids;
        if (!reply.json.is_object() || !reply.json["data"].is_array()) return ids;
        // An entry without an id becomes -1, so the comparison fails with a readable list.
        for (const auto& level : reply.json["data"]) ids.push_back(level.value("_id", int64_t{-1}));
        return ids;
    }
    static testkit::Reply List(testkit::LevelClient& c, int type) {
        return c.Post("/level/list", R"({"limit":30,"type":)" + std::to_string(type) + R"(,"excludes":[]})");
    }
    // Reads the first entry of the newest list, so it suits a test with a single level. An empty
    // list gives -1, which differs from a level with no likes.
    static int64_t Likes(testkit::LevelClient& c) {
        const testkit::Reply reply = List(c, kNewest);
        return reply.json["data"].empty() ? -1 : reply.json["data"][0].value("likeCount", int64_t{-1});
    }
    testkit::Reply Moderate(testkit::LevelClient& c, const std::string& path, const std::string& body) {
        return c.PostModerator(path, body, ServerFixture::kModeratorKey);
    }
    // Past the longest a server may answer from its kept lists.
    void PassListLifetime() { nowMs_ += kListCacheMs; }

    std::array<Instance, 2> instances_;
    // Atomic because the serving threads read it through the clock function while the test
    // advances it.
    std::atomic<int64_t> nowMs_{ServerFixture::kStartMs};
};

TEST_F(MultiServerTest, ALevelUploadedThroughOneIsListedLikedAndModeratedThroughTheOther) {
    const auto session = A().Login("device-shared", ServerFixture::kAppSecret);
    ASSERT_TRUE(session);
    const testkit::Reply uploaded = A().PostSigned(
        "/level_auth/upload", testkit::UploadBody(*session, testkit::SampleLevelContent(6, 1), "Ann"),
        session->secret);
    ASSERT_EQ(uploaded.errnoValue, 0) << uploaded.body;
    const int64_t id = uploaded.json["data"]["_id"].get<int64_t>();

    // The session made through A signs requests to B.
    EXPECT_EQ(Ids(B().PostSigned("/level_auth/my_list", TokenBody(session->token), session->secret)),
              std::vector<int64_t>{id});
    EXPECT_EQ(Ids(Moderate(B(), "/level/review_list", TokenBody(""))), std::vector<int64_t>{id});
    // Besides checking that the level is still pending, this request makes A keep an empty list,
    // so the later approval through B has something stale to replace.
    EXPECT_TRUE(Ids(List(A(), kNewest)).empty());
    const std::string approve =
        R"({"levelId":)" + std::to_string(id) + R"(,"approved":true,"deleted":false})";
    EXPECT_EQ(Moderate(B(), "/tools/review", approve).errnoValue, 0);
    EXPECT_EQ(Ids(List(B(), kNewest)), std::vector<int64_t>{id});
    // A was last asked at 1,700,000,000,000 and is next asked at 1,700,000,002,000. A list exactly
    // kListCacheMs old must therefore already be renewed.
    PassListLifetime();
    EXPECT_EQ(Ids(List(A(), kNewest)), std::vector<int64_t>{id});

    // A like through B shows through B at once, through A once A's kept list is old.
    EXPECT_EQ(B().Post("/level/feedback", R"({"like":true,"levelId":)" + std::to_string(id) + "}").errnoValue,
              0);
    EXPECT_EQ(Likes(B()), 1);
    PassListLifetime();
    EXPECT_EQ(Likes(A()), 1);

    // The direction is now reversed: A writes and B has to catch up, both on the recommendation
    // and on the counter.
    EXPECT_EQ(Moderate(A(), "/tools/recommend", LevelIdBody(id)).errnoValue, 0);
    EXPECT_EQ(A().Post("/level/challenge_count", LevelIdBody(id)).errnoValue, 0);
    PassListLifetime();
    const testkit::Reply recommended = List(B(), kRecommend);
    EXPECT_EQ(Ids(recommended), std::vector<int64_t>{id});
    EXPECT_EQ(recommended.json["data"][0]["challengeCount"], 1);

    const std::string reject = R"({"levelId":)" + std::to_string(id) + R"(,"approved":false,"deleted":true})";
    EXPECT_EQ(Moderate(A(), "/tools/review", reject).errnoValue, 0);
    EXPECT_TRUE(Ids(List(A(), kNewest)).empty());
    PassListLifetime();
    EXPECT_TRUE(Ids(List(B(), kNewest)).empty());
    // Rejection must also remove a level that is still recommended.
    EXPECT_TRUE(Ids(List(B(), kRecommend)).empty());
}

}  // namespace
}  // namespace vorbel::server
