/*
 * Runs HttpClient against loopback servers and checks what its callbacks receive: bytes and
 * headers, error statuses, refused schemes, redirects, the size limit, timeouts and shutdown. A
 * typical test builds a request, and Run sends it and drains the fixture's own queue until the
 * callback has stored a response. The shutdown test bypasses Run, because its completions are
 * posted only when the client is destroyed. EncodeForm is a plain function and is tested without
 * client or server.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/net/tests/LoopbackServers.h"

namespace engine::net {
namespace {

using testing::LocalHttpServer;
using testing::PumpUntil;
using testing::SilentServer;

HttpRequest Request(HttpMethod method, std::string url, std::string body = "",
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(0)) {
    HttpRequest r;
    r.method = method;
    r.url = std::move(url);
    r.body = std::move(body);
    r.timeout = timeout;
    return r;
}

// A client on its own queue, so each test sees only its own completions.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = server_.routes();
        r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Echoes three header fields, each closed by "|", ahead of the body, so one string
            // comparison covers them all. The third field stays empty unless X-Injected arrived as
            // a header of its own.
            const std::string seen = req.get_header_value("Content-Type") + "|" +
                                     req.get_header_value("X-Custom") + "|" +
                                     (req.has_header("X-Injected") ? "injected" : "") + "|";
            res.set_content(seen + req.body, "application/octet-stream");
        });
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"errno":1})", "application/json");
        });
        r.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        r.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        r.Get("/to-echo",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/missing"); });
        ASSERT_TRUE(server_.Start());
    }

    HttpResponse Run(HttpRequest request) {
        // An empty optional means the callback has not run. Nothing drains the queue between Send
        // and the first check, so a value there would mean the callback bypassed the queue. If the
        // pump gives up, a default response with completed false is returned.
        std::optional<HttpResponse> got;
        client_->Send(std::move(request), [&](HttpResponse&& r) { got = std::move(r); });
        EXPECT_FALSE(got) << "completion must wait for the queue";
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }, [&] { queue_.Drain(); }));
        return got.value_or(HttpResponse{});
    }

    // Members are destroyed in reverse order, so the client joins its thread while the server and
    // the queue it posts to still exist. Keep the client last.
    TaskQueue queue_;
    LocalHttpServer server_;
    std::unique_ptr<HttpClient> client_ = std::make_unique<HttpClient>(queue_);
};

TEST_F(HttpClientTest, PostSendsBodyBytesAndHeadersAsIs) {
    // The length is explicit because the string holds a NUL: 4 bytes for a, NUL, b and 0xff, plus
    // 7 for the JSON, make 11. Without it the body would end after "a".
    const std::string body("a\0b\xff{\"k\":1}", 11);
    HttpRequest req = Request(HttpMethod::Post, server_.Url("/echo"), body);
    // The X-Bad value carries a line break followed by what looks like another header. The empty
    // third field in the expected "text/x|v 1||" shows that the server saw no X-Injected header.
    req.headers = {{"Content-Type", "text/x"}, {"X-Custom", "v 1"}, {"X-Bad", "a\r\nX-Injected: 1"}};
    HttpResponse res = Run(req);
    EXPECT_TRUE(res.ok()) << res.error;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "text/x|v 1||" + body);
    EXPECT_TRUE(res.error.empty());
}

TEST_F(HttpClientTest, ErrorStatusCompletesWithStatusAndErrorText) {
    HttpResponse res = Run(Request(HttpMethod::Get, server_.Url("/missing")));
    EXPECT_TRUE(res.completed);
    EXPECT_FALSE(res.ok());
    EXPECT_EQ(res.status, 404);
    EXPECT_EQ(res.error, "HTTP 404 Not Found");
}

TEST_F(HttpClientTest, RefusesSchemesOtherThanHttp) {
    // The last two entries have no scheme at all and must be refused with the same message.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x", "", "127.0.0.1/x"}) {
        HttpResponse res = Run(Request(HttpMethod::Get, url));
        EXPECT_FALSE(res.completed) << url;
        EXPECT_NE(res.error.find("only http and https"), std::string::npos) << url;
    }
    // An upper-case scheme has to pass the check. Whether the connection succeeds does not matter,
    // only that the error is not the scheme refusal.
    EXPECT_TRUE(Run(Request(HttpMethod::Get, "HTTP://127.0.0.1:1/")).error.find("only http") ==
                std::string::npos);
}

TEST_F(HttpClientTest, RedirectsStayOnHttp) {
    // /to-echo redirects to /missing, so a 404 proves the redirect was followed; otherwise the
    // status would be a 3xx.
    EXPECT_EQ(Run(Request(HttpMethod::Get, server_.Url("/to-echo"))).status, 404) << "followed";
    const HttpResponse res = Run(Request(HttpMethod::Get, server_.Url("/to-file")));
    EXPECT_FALSE(res.completed);
    EXPECT_TRUE(res.body.empty());
    EXPECT_FALSE(res.error.empty());
}

TEST_F(HttpClientTest, AnswerOverTheSizeLimitFails) {
    HttpRequest req = Request(HttpMethod::Get, server_.Url("/huge"));
    // The route answers with 64 * 1024 = 65536 bytes, well over this limit. The partial body must
    // not reach the callback.
    req.maxResponseBytes = 1024;
    HttpResponse res = Run(req);
    EXPECT_FALSE(res.ok());
    EXPECT_TRUE(res.body.empty());
    EXPECT_NE(res.error.find("larger than 1024"), std::string::npos) << res.error;
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
    SilentServer silent;
    ASSERT_TRUE(silent.ok());
    // The kernel completes the connection from the listen backlog, so the 150 ms run out while
    // waiting for an answer, not while connecting.
    HttpResponse res = Run(Request(HttpMethod::Post, silent.Url("/x"), "{}", std::chrono::milliseconds(150)));
    EXPECT_FALSE(res.completed);
    EXPECT_TRUE(res.timedOut);
    EXPECT_FALSE(res.error.empty());
}

TEST_F(HttpClientTest, ShutdownCompletesPendingRequestsWithFailure) {
    SilentServer silent;
    ASSERT_TRUE(silent.ok());
    std::vector<HttpResponse> got;
    for (int i = 0; i < 3; ++i)
        client_->Send(Request(HttpMethod::Get, silent.Url()),
                      [&](HttpResponse&& r) { got.push_back(std::move(r)); });
    // The count is exact because the silent server never answers and these requests set no
    // timeout.
    EXPECT_EQ(client_->InFlight(), 3u);
    client_.reset();  // joins the thread
    // The callbacks run here, after the client is gone: destroying it only posts the failures to
    // the queue, which the fixture owns.
    queue_.Drain();
    ASSERT_EQ(got.size(), 3u);
    for (const HttpResponse& r : got) {
        EXPECT_FALSE(r.completed);
        EXPECT_NE(r.error.find("shut down"), std::string::npos) << r.error;
    }
}

TEST(EncodeFormTest, PercentEncodesNamesAndValuesInOrder) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> fields;
        std::string expected;
    };
    // The cases cover no fields, order kept rather than sorted, a space as %20 and not "+",
    // separators inside a value, UTF-8 encoded byte by byte (C3 A9 becomes %C3%A9), and an empty
    // value that keeps its "=".
    const Case cases[] = {
        {{}, ""},
        {{{"b", "2"}, {"a", "1"}}, "b=2&a=1"},
        {{{"k y", "a&b=c"}}, "k%20y=a%26b%3Dc"},
        {{{"line", "[1,2]\n"}, {"u", "\xc3\xa9~-._"}}, "line=%5B1%2C2%5D%0A&u=%C3%A9~-._"},
        {{{"empty", ""}}, "empty="},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeForm(c.fields), c.expected);
}

}  // namespace
}  // namespace engine::net
