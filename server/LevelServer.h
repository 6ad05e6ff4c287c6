#pragma once
// The HTTP side of the level service: one POST route per endpoint, served by
// HttpFront's connection limits; uploads wait for their replay in a ReplayQueue,
// off the HTTP workers; the operators' GET routes (/healthz, /readyz, /metrics);
// one log line per request (client, method, path, status, errno, time) that never
// carries a token, secret or checksum.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "server/HttpFront.h"
#include "server/Metrics.h"
#include "server/ReplayQueue.h"

namespace vorbel::server {

class LevelService;

struct HttpLimits : FrontLimits {
    ReplayQueueLimits replays;
    // Peers (a reverse proxy) whose X-Forwarded-For names the client in the log.
    std::vector<std::string> trustedProxies;
};

class LevelServer {
public:
    LevelServer(
        LevelService& service, const HttpLimits& limits,
        FrontClock clock = [] { return std::chrono::steady_clock::now(); });
    ~LevelServer();
    LevelServer(const LevelServer&) = delete;
    LevelServer& operator=(const LevelServer&) = delete;

    // Port 0 picks a free port. Returns the bound port, or 0 when binding failed.
    int Bind(const std::string& host, int port);
    // Adds the promotion routes over the folder (server/PromoFiles.h); before Serve().
    void ServePromoFolder(const std::string& folder);
    // Adds the web page over the folder (server/WebFiles.h); after the other routes, before Serve().
    void ServeWebFolder(const std::string& folder);
    // Serves on the bound port until Stop() or the end of a Drain(); false when it could not serve.
    bool Serve();
    // Safe from any thread, also before Serve() has started (it then returns at once).
    void Stop();

    // The two steps of a drain, safe from any thread. First /readyz answers 503
    // while everything else is served as usual, so that load balancers stop
    // sending; then the listener closes, what is in flight (replays too) is
    // answered, idle connections close, and Serve() returns.
    void MarkDraining();
    void Drain();

private:
    void AddOperationsRoutes(LevelService& service);

    std::unique_ptr<HttpRoutes> routes_;
    std::unique_ptr<HttpFront> front_;
    std::vector<std::string> trustedProxies_;
    std::atomic<bool> draining_{false};
    RequestMetrics metrics_;
    // Last: its threads finish their uploads before the rest goes.
    std::unique_ptr<ReplayQueue> replays_;
};

}  // namespace vorbel::server
