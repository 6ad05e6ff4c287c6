#pragma once
// A level server in this process on a free 127.0.0.1 port, with a database of
// its own and a clock the test sets by hand. Each test runs on both stores: a
// SQLite file in the temporary folder, and a new database on the test binary's
// own PostgreSQL server (skipped, saying why, when PostgreSQL cannot start).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "server/LevelServer.h"
#include "server/LevelService.h"
#include "server/PgLevelStore.h"
#include "server/SqliteLevelStore.h"
#include "server/testing/LevelClient.h"
#include "server/testing/SampleLevels.h"
#include "server/testing/TemporaryPostgres.h"

namespace vorbel::server {

enum class StoreKind { Sqlite, Postgres };

inline std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

// The store a test runs on: a SQLite file, or a new database on the shared
// PostgreSQL server. Empty (with the reason in `skip`) when PostgreSQL is missing.
inline std::unique_ptr<LevelStore> OpenStore(StoreKind kind, const std::string& sqlitePath,
                                             std::string& skip) {
    if (kind == StoreKind::Sqlite) return std::make_unique<SqliteLevelStore>(sqlitePath);
    testkit::TemporaryPostgres& pg = testkit::TemporaryPostgres::Shared();
    if (!pg.available()) {
        skip = "PostgreSQL unavailable: " + pg.problem();
        return nullptr;
    }
    return std::make_unique<PgLevelStore>(pg.NewDatabase());
}

class ServerFixture : public ::testing::TestWithParam<StoreKind> {
public:
    static constexpr const char* kAppSecret = "test-app-secret";
    static constexpr const char* kModeratorKey = "test-moderator-key";
    static constexpr int64_t kStartMs = 1'700'000'000'000;  // 2023-11-14T22:13:20Z

protected:
    void SetUp() override {
        // A file, as in production, so that the reading connections are used.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dbPath_ = ::testing::TempDir() + "vorbel-" + name + ".sqlite";
        RemoveDatabase();
        std::string skip;
        store_ = OpenStore(GetParam(), dbPath_, skip);
        if (!store_) GTEST_SKIP() << skip;
        ServicePolicy policy;
        policy.appSecret = kAppSecret;
        policy.moderatorKey = kModeratorKey;
        policy.replayer = Replayer();
        service_ = std::make_unique<LevelService>(*store_, policy, [this] { return nowMs_.load(); });
        server_ = std::make_unique<LevelServer>(*service_, Limits());
        const int port = server_->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        serving_ = std::thread([this] { server_->Serve(); });
        port_ = port;
        client_ = std::make_unique<testkit::LevelClient>("127.0.0.1", port);
    }

    // Replays uploaded shots; none by default.
    virtual ShotReplayer* Replayer() { return nullptr; }
    virtual HttpLimits Limits() { return {}; }

    void TearDown() override {
        if (server_) server_->Stop();
        if (serving_.joinable()) serving_.join();
        server_.reset();
        service_.reset();
        store_.reset();
        RemoveDatabase();
    }

    void RemoveDatabase() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::remove((dbPath_ + suffix).c_str());
    }

    testkit::Session Login(const std::string& deviceId) {
        auto session = client_->Login(deviceId, kAppSecret);
        EXPECT_TRUE(session) << deviceId;
        return session.value_or(testkit::Session{});
    }

    int64_t Upload(const testkit::Session& s, const std::string& content,
                   const std::string& name = "Author") {
        const testkit::Reply reply =
            client_->PostSigned("/level_auth/upload", testkit::UploadBody(s, content, name), s.secret);
        EXPECT_EQ(reply.errnoValue, 0) << reply.body;
        // A refused upload has no "data": reading it from the const answer must not index it.
        const bool stored =
            reply.json.is_object() && reply.json.contains("data") && reply.json["data"].is_object();
        return stored ? reply.json["data"].value("_id", int64_t{0}) : 0;
    }

    testkit::Reply Moderate(const std::string& path, const std::string& body) {
        return client_->PostModerator(path, body, kModeratorKey);
    }

    void Approve(int64_t id) {
        const std::string body =
            R"({"levelId":)" + std::to_string(id) + R"(,"approved":true,"deleted":false})";
        EXPECT_EQ(Moderate("/tools/review", body).errnoValue, 0);
    }

    testkit::Reply List(int type, int limit, const std::vector<int64_t>& excludes = {}) {
        nlohmann::ordered_json body;
        body["limit"] = limit;
        body["type"] = type;
        body["excludes"] = excludes;
        return client_->Post("/level/list", body.dump());
    }

    static std::vector<int64_t> Ids(const testkit::Reply& reply) {
        std::vector<int64_t> ids;
        if (!reply.json.is_object() || !reply.json["data"].is_array()) return ids;
        for (const auto& level : reply.json["data"]) ids.push_back(level.value("_id", int64_t{-1}));
        return ids;
    }

    std::vector<int64_t> ListIds(int type, int limit = 30, const std::vector<int64_t>& excludes = {}) {
        return Ids(List(type, limit, excludes));
    }

    std::string dbPath_;
    std::atomic<int64_t> nowMs_{kStartMs};
    std::unique_ptr<LevelStore> store_;
    std::unique_ptr<LevelService> service_;
    std::unique_ptr<LevelServer> server_;
    std::unique_ptr<testkit::LevelClient> client_;
    std::thread serving_;
    int port_ = 0;
};

}  // namespace vorbel::server
