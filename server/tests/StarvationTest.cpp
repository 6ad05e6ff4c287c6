// Clients that used to take every worker of a real server: uploads waiting for
// their replay, and connections that pipeline requests and never read the answers.
// Ordinary lists must be answered meanwhile. (Their latency under such load is a
// benchmark figure, scripts/bench.d/server.sh.)
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <regex>

#include "server/tests/ServerFixture.h"

namespace vorbel::server {
namespace {

using testkit::SampleLevelContent;
using testkit::UploadBody;

// Replays that take as long as the test wants: each waits until the gate opens.
class GatedReplayer final : public ShotReplayer {
public:
    ReplayVerdict Replay(std::string_view) override {
        std::unique_lock lock(mutex_);
        ++running_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        --running_;
        return {ReplayVerdict::Kind::Won, "won"};
    }
    void WaitForRunning(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return running_ >= n; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0;
    bool open_ = false;
};

class StarvationTest : public ServerFixture {
protected:
    ShotReplayer* Replayer() override { return &replayer_; }
    HttpLimits Limits() override {
        HttpLimits limits;
        limits.workers = 2;
        limits.replays = {2, 4, 2};  // running, waiting, per player
        return limits;
    }
    void TearDown() override {
        replayer_.Open();
        ServerFixture::TearDown();
    }

    std::future<testkit::Reply> UploadLater(const testkit::Session& s, uint32_t seed) {
        return std::async(std::launch::async, [this, s, seed] {
            return client_->PostSigned("/level_auth/upload", UploadBody(s, SampleLevelContent(6, seed), "P"),
                                       s.secret);
        });
    }
    int UploadNow(const testkit::Session& s, uint32_t seed) { return UploadLater(s, seed).get().errnoValue; }

    // A gauge of /metrics, -1 when missing.
    double Gauge(const std::string& name) {
        httplib::Client http("127.0.0.1", port_);
        auto res = http.Get("/metrics");
        if (!res) return -1;
        std::smatch m;
        if (!std::regex_search(res->body, m, std::regex("\n" + name + " ([0-9.e+]+)\n"))) return -1;
        return std::stod(m[1]);
    }
    void WaitForQueued(double n) {
        while (Gauge("vorbel_replays_queued") < n) std::this_thread::yield();
    }
    void ListsAreAnswered() {
        for (int i = 0; i < 20; ++i) ASSERT_EQ(List(3, 30).errnoValue, 0) << "list " << i;
    }

    GatedReplayer replayer_;
};

TEST_P(StarvationTest, UploadsWaitingForReplaysHoldNoWorker) {
    std::vector<testkit::Session> players;
    for (int i = 0; i < 7; ++i) players.push_back(Login("device-" + std::to_string(i)));
    std::vector<std::future<testkit::Reply>> accepted;
    // One player's third upload at once is refused, with the two running.
    accepted.push_back(UploadLater(players[0], 1));
    accepted.push_back(UploadLater(players[0], 2));
    replayer_.WaitForRunning(2);
    EXPECT_EQ(UploadNow(players[0], 3), static_cast<int>(Errno::ServerBusy)) << "per player";
    // Four more wait; the next is refused at once.
    for (int i = 1; i <= 4; ++i) accepted.push_back(UploadLater(players[static_cast<size_t>(i)], 10 + i));
    WaitForQueued(4);
    EXPECT_EQ(UploadNow(players[5], 20), static_cast<int>(Errno::ServerBusy)) << "queue full";
    EXPECT_EQ(Gauge("vorbel_replays_running"), 2);
    EXPECT_EQ(Gauge("vorbel_replays_refused_total"), 2);

    // Both workers are free for lists meanwhile.
    ListsAreAnswered();
    replayer_.Open();
    for (auto& reply : accepted) EXPECT_EQ(reply.get().errnoValue, 0);
}

TEST_P(StarvationTest, PipeliningClientsThatNeverReadHoldNoWorker) {
    const testkit::Session author = Login("author");
    replayer_.Open();
    for (uint32_t i = 0; i < 30; ++i) Approve(Upload(author, SampleLevelContent(6, i)));
    const std::string body = R"({"limit":30,"type":3,"excludes":[]})";
    std::string pipelined;
    for (int i = 0; i < 50; ++i) {
        pipelined +=
            "POST /level/list HTTP/1.1\r\nHost: t\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body;
    }
    std::vector<int> stuck;
    for (int i = 0; i < 16; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port_));
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server), 0);
        ASSERT_EQ(::send(fd, pipelined.data(), pipelined.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(pipelined.size()));
        stuck.push_back(fd);
    }
    ListsAreAnswered();
    for (int fd : stuck) ::close(fd);
}

TEST_P(StarvationTest, CountsWaitingForTheDiskHoldNoWorker) {
    replayer_.Open();
    const int64_t id = Upload(Login("author"), SampleLevelContent(6, 1));
    Approve(id);
    // Another connection holds the database's write lock, so the counts cannot reach the disk.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath_.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string body = R"({"levelId":)" + std::to_string(id) + "}";
    std::vector<std::future<testkit::Reply>> counts;
    for (int i = 0; i < 6; ++i) {
        counts.push_back(
            std::async(std::launch::async, [&] { return client_->Post("/level/win_count", body); }));
    }
    while (Gauge("vorbel_open_connections") < 7) std::this_thread::yield();

    // Both workers are free for lists meanwhile; the counts are answered only once on disk.
    ListsAreAnswered();
    for (auto& count : counts) {
        EXPECT_EQ(count.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
            << "answered before the commit";
    }
    ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    for (auto& count : counts) EXPECT_EQ(count.get().errnoValue, 0);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, StarvationTest, ::testing::Values(StoreKind::Sqlite), StoreName);

}  // namespace
}  // namespace vorbel::server
