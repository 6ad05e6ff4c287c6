// What operators and load balancers see: health, readiness and metrics, and the
// log's lines (UTC time, the client, one line per message, JSON fields).
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "server/ServerLog.h"
#include "server/tests/ServerFixture.h"

namespace vorbel::server {
namespace {

// Runs SQL on the fixture's SQLite file through a connection of its own.
void RunSql(const std::string& path, const char* sql) {
    // A failed ASSERT returns from this helper only, and the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class OperationsTest : public ServerFixture {
protected:
    // The tests connect over loopback, so the fixture's server treats them as coming from a
    // trusted proxy.
    HttpLimits Limits() override {
        HttpLimits limits;
        limits.trustedProxies = {"127.0.0.1"};
        return limits;
    }
    // Uses a new client for each call, and its connection closes when the call returns. The result
    // holds no response if the request fails, so dereferencing it needs a server that answers.
    httplib::Result Get(const std::string& path) {
        httplib::Client http("127.0.0.1", port_);
        return http.Get(path);
    }
};

TEST_P(OperationsTest, HealthReadinessAndMetrics) {
    EXPECT_EQ(Get("/healthz")->status, 200);
    EXPECT_EQ(Get("/readyz")->status, 200);
    // The first list is loaded and the next two come from the cache, giving 1 miss and 2 hits. The
    // bad type 99 adds to neither but is still answered with status 200, which makes 4 such
    // requests.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(List(3, 10).errnoValue, 0);
    EXPECT_EQ(List(99, 10).errnoValue, 2);
    // An unknown path is counted under "other", so made-up paths add no labels of their own.
    client_->Post("/no/such/path", "{}");
    client_->Post("/level/list", std::string(600 * 1024, ' '));  // refused by the connection loop

    const auto metrics = Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->get_header_value("Content-Type"), "text/plain; version=0.0.4");
    // The closing newline makes each number exact, so 1 does not match 10. The opening newline
    // ties a name to the start of a line. The refused 413 has its own request count but is left
    // out of the duration histogram, which stays at 4.
    for (const char* line : {
             "vorbel_http_requests_total{path=\"/level/list\",status=\"200\"} 4\n",
             "vorbel_http_requests_total{path=\"/healthz\",status=\"200\"} 1\n",
             "vorbel_http_requests_total{path=\"other\",status=\"404\"} 1\n",
             "vorbel_http_requests_total{path=\"/level/list\",status=\"413\"} 1\n",
             "vorbel_http_request_duration_seconds_bucket{path=\"/level/list\",le=\"+Inf\"} 4\n",
             "vorbel_http_request_duration_seconds_count{path=\"/level/list\"} 4\n",
             "# TYPE vorbel_http_request_duration_seconds histogram\n",
             "\nvorbel_list_cache_misses_total 1\n",
             "\nvorbel_list_cache_hits_total 2\n",
             "\nvorbel_replays_running 0\n",
             "\nvorbel_replays_queued 0\n",
             "\nvorbel_replays_refused_total 0\n",
             "\nvorbel_database_errors_total 0\n",
             "\nvorbel_open_connections 1\n",
         }) {
        EXPECT_NE(metrics->body.find(line), std::string::npos) << line << metrics->body;
    }

    // Draining: not ready, still healthy, everything else served as usual.
    server_->MarkDraining();
    EXPECT_EQ(Get("/readyz")->status, 503);
    EXPECT_EQ(Get("/healthz")->status, 200);
    EXPECT_EQ(List(3, 10).errnoValue, 0);
}

TEST_P(OperationsTest, HealthFailsWhileTheDatabaseDoes) {
    EXPECT_EQ(Get("/healthz")->status, 200);
    // The table the check reads is taken away by another connection, then given back.
    RunSql(dbPath_, "ALTER TABLE sessions RENAME TO sessions_away");
    {
        // Captures what is logged while the table is missing. The error count of 1 also shows that
        // neither /readyz nor /metrics ran a failing query.
        engine::LogCapture log;
        EXPECT_EQ(Get("/healthz")->status, 503);
        EXPECT_EQ(Get("/readyz")->status, 200) << "readiness says nothing of the database";
        EXPECT_NE(Get("/metrics")->body.find("\nvorbel_database_errors_total 1\n"), std::string::npos);
    }
    // Health must recover on the same running server, with no restart.
    RunSql(dbPath_, "ALTER TABLE sessions_away RENAME TO sessions");
    EXPECT_EQ(Get("/healthz")->status, 200);
}

TEST_P(OperationsTest, TheClientIsTheForwardedOneOnlyFromATrustedProxy) {
    struct Case {
        const char* name;
        HttpLimits limits;
        const char* forwarded;
        const char* logged;
    };
    HttpLimits trusting;
    trusting.trustedProxies = {"127.0.0.1"};
    HttpLimits other;
    other.trustedProxies = {"10.0.0.1"};
    // In the first case the header lists two clients and the last one counts: that is the entry
    // the trusted proxy added, while those before it are whatever the sender claimed. An untrusted
    // peer's header is ignored and its own address is logged.
    const Case cases[] = {
        {"trusted proxy", trusting, "198.51.100.1, 203.0.113.7", "203.0.113.7 POST /level/list 200 errno=0 "},
        {"untrusted peer", other, "203.0.113.7", "127.0.0.1 POST /level/list 200 errno=0 "},
        {"no header", trusting, nullptr, "127.0.0.1 POST /level/list 200 errno=0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a server of its own because the limits are given at construction. All of
        // them share the fixture's service.
        LevelServer server(*service_, c.limits);
        // Port 0 lets the system choose. Binding before the thread starts means the port is known
        // by the time the client connects.
        const int port = server.Bind("127.0.0.1", 0);
        std::thread serving([&] { server.Serve(); });
        engine::LogCapture log;
        httplib::Client http("127.0.0.1", port);
        httplib::Headers headers;
        if (c.forwarded) headers.emplace("X-Forwarded-For", c.forwarded);
        ASSERT_TRUE(http.Post("/level/list", headers, R"({"limit":1,"type":3})", "application/json"));
        // Stopping and joining first lets the request finish, so its log line is there to be
        // checked.
        server.Stop();
        serving.join();
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
}

// SQLite only, because RunSql works on the database file.
INSTANTIATE_TEST_SUITE_P(Sqlite, OperationsTest, ::testing::Values(StoreKind::Sqlite), StoreName);

TEST(ServerLogTest, LinesCarryUtcTimeOnOneLineAsTextOrJson) {
    constexpr int64_t kTime = 1'700'000'000'123;  // 2023-11-14T22:13:20.123Z
    // The duration 1.234 is printed as 1.23, and the errno, held as text here, comes out in JSON
    // as a bare number.
    const AccessRecord access{"203.0.113.7", "POST", "/level/list", 200, "0", 1.234};
    struct Case {
        LogFormat format;
        const char* message;
        const AccessRecord* access;
        const char* line;
    };
    // A newline inside a message becomes a space and a trailing one is dropped, which keeps one
    // entry per line. Text always prints the message; JSON prints the access record's fields in
    // its place when there is one.
    const Case cases[] = {
        {LogFormat::Text, "203.0.113.7 POST /level/list 200 errno=0 1.23 ms", &access,
         "2023-11-14T22:13:20.123Z info 203.0.113.7 POST /level/list 200 errno=0 1.23 ms"},
        {LogFormat::Text, "ERROR:  relation \"levels\" does not exist\nLINE 1: SELECT\n", nullptr,
         "2023-11-14T22:13:20.123Z info ERROR:  relation \"levels\" does not exist LINE 1: SELECT"},
        {LogFormat::Json, "ignored", &access,
         R"({"time":"2023-11-14T22:13:20.123Z","level":"info","client":"203.0.113.7","method":"POST",)"
         R"("path":"/level/list","status":200,"errno":0,"ms":1.23})"},
        {LogFormat::Json, "two\nlines", nullptr,
         R"({"time":"2023-11-14T22:13:20.123Z","level":"info","message":"two lines"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLogLine(c.format, kTime, "info", c.message, c.access), c.line);
}

}  // namespace
}  // namespace vorbel::server
