/*
 * Sends real HTTP requests through the shared HttpManager to a server on a loopback port in the
 * same process. SetUp registers fixed routes and then starts that server. Each test passes a
 * callback that stores its answer in a local variable, then steps engine frames until that
 * variable is filled, since completions run inside the engine step. Await wraps this pattern for
 * text answers, while the download test repeats it for bytes.
 */
#include "game/online/HttpManager.h"

#include <optional>

#include "game/online/tests/OnlineTestSupport.h"

namespace vorbel {
namespace {

using engine::net::testing::LocalHttpServer;
using engine::net::testing::SilentServer;

class HttpManagerTest : public testing::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        auto& r = server_.routes();
        // The error routes have bodies of their own, so a test can tell the client's status text
        // from what the server wrote.
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"errno":0,"data":[]})", "application/json");
        });
        r.Post("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"errno":0})", "application/json");
        });
        r.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("stack trace", "text/plain");
        });
        // A handler that sets nothing makes httplib answer 200 with an empty body, which must
        // count as success.
        r.Get("/empty", [](const httplib::Request&, httplib::Response&) {});
        r.Post("/empty", [](const httplib::Request&, httplib::Response&) {});
        r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        r.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length 6 is needed because the literal holds a zero byte; without it the string
            // would end after the G.
            res.set_content(std::string("\x89PNG\0\x01", 6), "image/png");
        });
        ASSERT_TRUE(server_.Start());
    }

    struct Outcome {
        bool success = false;
        std::string text;
    };
    // The check before the first step proves that send did not call back at once. If the wait
    // fails, the default Outcome comes back, with success false and no text.
    Outcome Await(const std::function<void(HttpManager::TextAction)>& send) {
        std::optional<Outcome> got;
        send([&](bool ok, const std::string& text) { got = Outcome{ok, text}; });
        EXPECT_FALSE(got) << "the callback waits for a frame";
        EXPECT_TRUE(StepUntil([&] { return got.has_value(); }));
        return got.value_or(Outcome{});
    }

    LocalHttpServer server_;
};

TEST_F(HttpManagerTest, ErrorStatusFailsWithClientTextNotBody) {
    struct Case {
        bool post;
        std::string path;
        bool success;
        std::string text;
    };
    const Case cases[] = {
        {false, "/missing", false, "HTTP 404 Not Found"},
        {true, "/missing", false, "HTTP 404 Not Found"},
        {true, "/broken", false, "HTTP 500 Internal Server Error"},
        {false, "/empty", true, ""},
        {true, "/empty", true, ""},
    };
    auto& http = HttpManager::Instance();
    for (const Case& c : cases) {
        const std::string url = server_.Url(c.path);
        const Outcome o = Await([&](HttpManager::TextAction a) {
            c.post ? http.DoPost(url, "{}", std::move(a)) : http.DoGet(url, std::move(a));
        });
        EXPECT_EQ(o.success, c.success) << c.path;
        EXPECT_EQ(o.text, c.text) << c.path;
    }
}

TEST_F(HttpManagerTest, PostsCarryTheirContentTypesAndBodies) {
    auto& http = HttpManager::Instance();
    const std::string url = server_.Url("/echo");
    EXPECT_EQ(Await([&](auto a) { http.DoPost(url, R"({"a":"é"})", std::move(a)); }).text,
              R"(application/json;charset=UTF-8|{"a":"é"})");
    EXPECT_EQ(Await([&](auto a) {
                  // The form encoder escapes the brackets and the comma and writes the space as
                  // %20, not as a plus sign.
                  http.DoPostO(url, {{"id", "3"}, {"line", "[1, 2]"}}, std::move(a));
              }).text,
              "application/x-www-form-urlencoded|id=3&line=%5B1%2C%202%5D");
}

TEST_F(HttpManagerTest, JsonPostToSilentServerTimesOut) {
    SilentServer silent;
    ASSERT_TRUE(silent.ok());
    auto& http = HttpManager::Instance();
    // The default is read before it is lowered, so a 100 ms limit carried over from another test
    // would show here. The short limit keeps the test from waiting 20 seconds.
    EXPECT_EQ(http.jsonPostTimeout(), std::chrono::seconds(20));
    http.SetJsonPostTimeout(std::chrono::milliseconds(100));
    const Outcome o = Await([&](auto a) { http.DoPost(silent.Url("/level/list"), "{}", std::move(a)); });
    EXPECT_FALSE(o.success);
    EXPECT_NE(o.text.find("timed out"), std::string::npos) << o.text;
}

TEST_F(HttpManagerTest, DownloadsGiveBytesOrAnEmptyArray) {
    auto& http = HttpManager::Instance();
    struct Case {
        std::string url;
        bool success;
        std::vector<uint8_t> bytes;
    };
    // The 404 route has a JSON body, yet its bytes must not reach the callback. The last address
    // stands for a connection that cannot be made.
    const Case cases[] = {
        {server_.Url("/bytes"), true, {0x89, 'P', 'N', 'G', 0, 1}},
        {server_.Url("/missing"), false, {}},
        {"http://127.0.0.1:1/refused.png", false, {}},
    };
    for (const Case& c : cases) {
        std::optional<std::pair<bool, std::vector<uint8_t>>> got;
        http.DoGetBytes(c.url, [&](bool ok, const std::vector<uint8_t>& b) { got.emplace(ok, b); });
        ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->first, c.success) << c.url;
        EXPECT_EQ(got->second, c.bytes) << c.url;
    }
}

TEST_F(HttpManagerTest, RequestWithoutActionIsSentAndDropped) {
    auto& http = HttpManager::Instance();
    http.DoPost(server_.Url("/missing"), "{}", nullptr);
    http.DoGetBytes(server_.Url("/bytes"), nullptr);
    // With no callback to wait for, the in-flight count tells when both requests are over. The
    // extra frame lets a completion that is still queued run with its null action.
    EXPECT_TRUE(StepUntil([] { return engine::net::HttpClient::Shared().InFlight() == 0; }));
    E().Step(1.0f / 60.0f);
}

}  // namespace
}  // namespace vorbel
