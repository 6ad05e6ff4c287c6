#pragma once
// A level service on a free loopback port over an in-memory store that holds the given
// levels, approved, for benchmarks of the game against the real server. Stops with it.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/LevelServer.h"
#include "server/LevelService.h"
#include "server/SqliteLevelStore.h"

namespace vorbel::server::testkit {

class LoopbackServer {
public:
    static constexpr const char* kAppSecret = "bench-app-secret";
    static constexpr const char* kModeratorKey = "bench-moderator-key";

    // One player's levels, each content approved, the first the oldest.
    explicit LoopbackServer(const std::vector<std::string>& contents);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }

private:
    SqliteLevelStore store_;
    LevelService service_;
    LevelServer server_;
    std::thread serving_;
    int port_ = 0;
};

}  // namespace vorbel::server::testkit
