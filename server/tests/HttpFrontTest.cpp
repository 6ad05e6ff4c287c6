#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/HttpFront.h"

namespace vorbel::server {
namespace {

using std::chrono::milliseconds;

// An echo route behind a front with one worker and a clock the test moves.
class HttpFrontTest : public ::testing::Test {
protected:
    void Start(FrontLimits limits) {
        limits.workers = 1;
        routes_ = std::make_unique<HttpRoutes>();
        routes_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "text/plain");
        });
        // Answered by the test, from its own thread, through Later().
        routes_->Post("/later", [this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(laterMutex_);
            later_.push_back(HttpFront::AnswerLater(req));
            laterBodies_.push_back(req.body);
        });
        front_ = std::make_unique<HttpFront>(*routes_, limits, [this] {
            return std::chrono::steady_clock::now() + milliseconds(offsetMs_.load());
        });
        port_ = front_->Bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        serving_ = std::thread([this] { front_->Serve(); });
    }

    void TearDown() override {
        for (int fd : open_) ::close(fd);
        open_.clear();
        if (front_) front_->Stop();
        if (serving_.joinable()) serving_.join();
        front_.reset();
    }

    // A connection from `from` (any 127.x address is this machine). Reads give up
    // after a few seconds, so a fault fails the test instead of hanging it. A
    // `receiveBuffer` keeps the client's socket buffer that small.
    int Connect(const char* from = "127.0.0.1", int receiveBuffer = 0) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval limit{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port_));
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server), 0);
        open_.push_back(fd);
        return fd;
    }

    static void Send(int fd, const std::string& bytes) {
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

    // One answer: the head and as much body as its Content-Length says. Empty at
    // end of stream.
    static std::string ReadAnswer(int fd) {
        std::string text;
        char c = 0;
        while (text.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) text += c;
        const size_t at = text.find("Content-Length: ");
        if (at == std::string::npos) return text;
        size_t body = std::stoul(text.substr(at + 16));
        while (body > 0 && ::recv(fd, &c, 1, 0) == 1) text += c, --body;
        return text;
    }

    static bool ClosedByServer(int fd) {
        char c = 0;
        return ::recv(fd, &c, 1, 0) == 0;
    }

    static std::string Echo(const std::string& body, const std::string& extraHeaders = "") {
        return "POST /echo HTTP/1.1\r\nHost: t\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
               extraHeaders + "\r\n" + body;
    }

    void Advance(milliseconds by) { offsetMs_ += by.count(); }

    // The handles of the /later requests that have reached the route, once `count` have.
    std::vector<std::shared_ptr<LaterAnswer>> WaitForLater(size_t count) {
        for (;;) {
            {
                std::lock_guard lock(laterMutex_);
                if (later_.size() >= count) return later_;
            }
            std::this_thread::yield();
        }
    }

    std::unique_ptr<HttpRoutes> routes_;
    std::unique_ptr<HttpFront> front_;
    std::thread serving_;
    std::atomic<int64_t> offsetMs_{0};
    int port_ = 0;
    std::vector<int> open_;
    std::mutex laterMutex_;
    std::vector<std::shared_ptr<LaterAnswer>> later_;
    std::vector<std::string> laterBodies_;
};

TEST_F(HttpFrontTest, TricklingAndIdleClientsHoldNoWorkerAndAreCutOffInTime) {
    FrontLimits limits;
    limits.requestDeadline = milliseconds(10'000);
    limits.keepAliveIdle = milliseconds(5'000);
    Start(limits);
    std::vector<int> slow, idle;
    for (int i = 0; i < 20; ++i) {
        slow.push_back(Connect("127.0.0.2"));
        Send(slow.back(), "POST /echo HTTP/1.1\r\n");
        idle.push_back(Connect("127.0.0.3"));
    }
    // The only worker is free for an ordinary client.
    const int client = Connect();
    Send(client, Echo("ping"));
    EXPECT_NE(ReadAnswer(client).find("\r\n\r\nping"), std::string::npos);

    // Idle connections go after their idle time; a trickle does not restart the deadline.
    Advance(milliseconds(6'000));
    for (int fd : idle) EXPECT_TRUE(ClosedByServer(fd));
    for (int fd : slow) Send(fd, "Host: t\r\n");
    Advance(milliseconds(4'500));
    for (int fd : slow) {
        EXPECT_EQ(ReadAnswer(fd).substr(0, 12), "HTTP/1.1 408");
        EXPECT_TRUE(ClosedByServer(fd));
    }
    // The answered client was idle past its time too.
    EXPECT_TRUE(ClosedByServer(client));
}

TEST_F(HttpFrontTest, ConnectionsPastTheCapsAreAnswered503AtOnce) {
    struct Case {
        const char* name;
        size_t perAddress, total;
        const char* lastFrom;  // the connection past the cap
    };
    const Case cases[] = {
        {"per address", 3, 100, "127.0.0.1"},
        {"in all", 100, 3, "127.0.0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();  // a server of its own for each case
        FrontLimits limits;
        limits.maxConnectionsPerAddress = c.perAddress;
        limits.maxConnections = c.total;
        Start(limits);
        std::vector<int> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(Connect());
            Send(held.back(), Echo("hi"));
            EXPECT_NE(ReadAnswer(held.back()).find("200 OK"), std::string::npos);  // accepted and served
        }
        const int refused = Connect(c.lastFrom);
        EXPECT_EQ(ReadAnswer(refused).substr(0, 12), "HTTP/1.1 503");
        EXPECT_TRUE(ClosedByServer(refused));
        // A client that sends its request at once reads the 503 too, not a reset.
        const int eager = Connect(c.lastFrom);
        Send(eager, Echo(std::string(60'000, 'e')));
        EXPECT_EQ(ReadAnswer(eager).substr(0, 12), "HTTP/1.1 503");
        EXPECT_TRUE(ClosedByServer(eager)) << "an end, not a reset";
        if (c.total > 3) {
            const int other = Connect("127.0.0.9");  // another address is not held back
            Send(other, Echo("ok"));
            EXPECT_NE(ReadAnswer(other).find("200 OK"), std::string::npos);
        }
    }
}

TEST_F(HttpFrontTest, RequestsAreReadWholeBeforeTheyAreAnswered) {
    FrontLimits limits;
    limits.maxHeaderBytes = 1024;
    limits.maxBodyBytes = 4096;
    Start(limits);

    // Two requests in one write, and one split across writes: answered in order.
    int fd = Connect();
    Send(fd, Echo("one") + Echo("two"));
    EXPECT_NE(ReadAnswer(fd).find("\r\n\r\none"), std::string::npos);
    EXPECT_NE(ReadAnswer(fd).find("\r\n\r\ntwo"), std::string::npos);
    const std::string three = Echo("three");
    Send(fd, three.substr(0, 30));
    Send(fd, three.substr(30));
    EXPECT_NE(ReadAnswer(fd).find("\r\n\r\nthree"), std::string::npos);

    // A client that closes its side once it has sent its requests still gets the answers.
    fd = Connect();
    Send(fd, Echo("last") + Echo("really last"));
    ::shutdown(fd, SHUT_WR);
    EXPECT_NE(ReadAnswer(fd).find("\r\n\r\nlast"), std::string::npos);
    EXPECT_NE(ReadAnswer(fd).find("\r\n\r\nreally last"), std::string::npos);
    EXPECT_TRUE(ClosedByServer(fd));

    // A client that waits for "100 Continue" before it sends the body.
    fd = Connect();
    Send(fd, "POST /echo HTTP/1.1\r\nHost: t\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n");
    EXPECT_EQ(ReadAnswer(fd), "HTTP/1.1 100 Continue\r\n\r\n");
    Send(fd, "body");
    const std::string answer = ReadAnswer(fd);
    EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK") << answer;
    EXPECT_NE(answer.find("\r\n\r\nbody"), std::string::npos);

    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    const Case refused[] = {
        {"header block too large", Echo("x", "X-Pad: " + std::string(2000, 'p') + "\r\n"), "HTTP/1.1 431"},
        {"body too large, sent anyway", Echo(std::string(5000, 'b')), "HTTP/1.1 413"},
        {"chunked body", "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nbody\r\n0\r\n\r\n",
         "HTTP/1.1 411"},
        {"two lengths", "POST /echo HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         "HTTP/1.1 400"},
        {"length not a number", "POST /echo HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400"},
    };
    for (const Case& c : refused) {
        fd = Connect();
        Send(fd, c.request);
        EXPECT_EQ(ReadAnswer(fd).substr(0, 12), c.status) << c.name;
        EXPECT_TRUE(ClosedByServer(fd)) << c.name;
    }
}

TEST_F(HttpFrontTest, AClientThatNeverReadsHoldsNoWorker) {
    FrontLimits limits;
    limits.maxUnsentBytes = 16 * 1024;
    limits.writeTimeout = milliseconds(60'000);  // longer than the test waits for an answer
    Start(limits);
    // Many large answers asked for at once, and none read.
    const int stuck = Connect("127.0.0.2", 4096);
    std::string pipelined;
    for (int i = 0; i < 200; ++i) pipelined += Echo(std::string(4000, 'p'));
    Send(stuck, pipelined);

    // The only worker still answers another client.
    const int client = Connect();
    for (int i = 0; i < 3; ++i) {
        Send(client, Echo("ping"));
        EXPECT_NE(ReadAnswer(client).find("\r\n\r\nping"), std::string::npos);
    }
    // The stuck client is dropped once its answers made no progress for the write time.
    EXPECT_EQ(front_->OpenConnections(), 2u);
    Advance(milliseconds(61'000));
    while (front_->OpenConnections() > 1) std::this_thread::yield();
    EXPECT_TRUE(ClosedByServer(client));  // idle past its time too
}

TEST_F(HttpFrontTest, UnfinishedBodiesShareABoundedBuffer) {
    FrontLimits limits;
    limits.maxBodyBytes = 60'000;
    limits.maxBufferedBytes = 100'000;
    Start(limits);
    const std::string whole = Echo(std::string(50'000, 'b'));
    const std::string half = whole.substr(0, 40'000);
    const int first = Connect(), second = Connect();
    Send(first, half);
    Send(second, half);
    // Wait until both halves are in: a request on a third connection is answered
    // after them (the loop reads in order of arrival, one worker answers in turn).
    const int probe = Connect();
    Send(probe, Echo("probe"));
    EXPECT_NE(ReadAnswer(probe).find("probe"), std::string::npos);

    const int third = Connect();
    Send(third, half);
    EXPECT_EQ(ReadAnswer(third).substr(0, 12), "HTTP/1.1 503");
    for (int fd : {first, second}) {
        Send(fd, whole.substr(40'000));
        EXPECT_EQ(ReadAnswer(fd).substr(0, 15), "HTTP/1.1 200 OK");
    }
}

TEST_F(HttpFrontTest, AnswersGivenLaterLeaveTheWorkerFree) {
    Start(FrontLimits{});
    const int waiting = Connect();
    Send(waiting, "POST /later HTTP/1.1\r\nHost: t\r\nContent-Length: 5\r\n\r\nfirst" + Echo("after"));
    const auto later = WaitForLater(1);
    // The one worker is free while the answer waits.
    const int other = Connect();
    Send(other, Echo("meanwhile"));
    EXPECT_NE(ReadAnswer(other).find("meanwhile"), std::string::npos);

    std::thread answering([&] { later[0]->Send(200, "text/plain", "done"); });
    answering.join();
    const std::string answer = ReadAnswer(waiting);
    EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_NE(answer.find("Connection: keep-alive"), std::string::npos);
    EXPECT_NE(answer.find("\r\n\r\ndone"), std::string::npos);
    // The request sent behind it is answered after it, in order.
    EXPECT_NE(ReadAnswer(waiting).find("\r\n\r\nafter"), std::string::npos);
}

TEST_F(HttpFrontTest, DrainAnswersWhatArrivedThenEnds) {
    Start(FrontLimits{});
    const int idle = Connect();
    const int waiting = Connect();
    Send(waiting, "POST /later HTTP/1.1\r\nHost: t\r\nContent-Length: 1\r\n\r\nx");
    const auto later = WaitForLater(1);
    front_->Drain();
    // The listener is closed: nobody new gets in.
    for (;;) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port_));
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0;
        ::close(fd);
        if (refused) break;
    }
    // A request on an open connection is still answered, closing it.
    Send(idle, Echo("late"));
    const std::string answer = ReadAnswer(idle);
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
    EXPECT_TRUE(ClosedByServer(idle));
    // So is the one that waited; then the front has nothing left and ends.
    later[0]->Send(200, "text/plain", "finished");
    const std::string last = ReadAnswer(waiting);
    EXPECT_NE(last.find("Connection: close"), std::string::npos);
    EXPECT_NE(last.find("finished"), std::string::npos);
    for (int fd : {idle, waiting}) ::shutdown(fd, SHUT_WR);  // ends the lingering at once
    serving_.join();
}

}  // namespace
}  // namespace vorbel::server
