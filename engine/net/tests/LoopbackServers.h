#pragma once
// Servers on free 127.0.0.1 ports for HTTP tests, and a pump that runs a task
// queue until a condition holds.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/TaskQueue.h"

namespace engine::net::testing {

// An httplib server in its own thread; routes are added before Start().
class LocalHttpServer {
public:
    httplib::Server& routes() { return server_; }
    // Returns false when no port could be bound.
    bool Start() {
        // One request per connection: stopping then never waits on an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The bound socket already queues connections; this only waits for the loop.
        while (!server_.is_running()) std::this_thread::yield();
        return true;
    }
    ~LocalHttpServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Takes connections into the kernel's backlog and never reads or answers them.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 16) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return port_ > 0; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Runs `step` (by default: drain the main queue) until `done` holds; false when it
// still does not after `limit` (a guard against a hung test, not a measurement).
inline bool PumpUntil(
    const std::function<bool()>& done, const std::function<void()>& step = [] { TaskQueue::Main().Drain(); },
    std::chrono::seconds limit = std::chrono::seconds(15)) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    for (;;) {
        step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace engine::net::testing
