#pragma once
// The HTTP side of the level service: one POST route per endpoint, served by
// HttpFront's connection limits, and one log line per request (method, path,
// status, errno, time) that never carries a token, secret or checksum.
#include <memory>
#include <string>

#include "server/HttpFront.h"

namespace vorbel::server {

class LevelService;

using HttpLimits = FrontLimits;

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
    // Serves on the bound port until Stop(); false when it could not serve.
    bool Serve();
    // Safe from any thread, also before Serve() has started (it then returns at once).
    void Stop();

private:
    std::unique_ptr<HttpRoutes> routes_;
    std::unique_ptr<HttpFront> front_;
};

}  // namespace vorbel::server
