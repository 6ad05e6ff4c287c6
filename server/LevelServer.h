#pragma once
// The HTTP front of the level service: one POST route per endpoint, body size
// limit (HTTP 413), and one log line per request (method, path, status, errno,
// time) that never carries a token, secret or checksum.
#include <cstddef>
#include <ctime>
#include <memory>
#include <string>

namespace vorbel::server {

class LevelService;
class HttpServer;

struct HttpLimits {
    size_t maxBodyBytes = 512 * 1024;  // a 64 KiB level escaped inside JSON fits
    int threads = 0;                   // 0: the HTTP library's default pool
    size_t keepAliveRequests = 100;
    // Idle keep-alive connections each hold a worker thread; let them go soon.
    std::time_t keepAliveSeconds = 1;
    std::time_t readTimeoutSeconds = 5;
    std::time_t writeTimeoutSeconds = 5;
};

class LevelServer {
public:
    LevelServer(LevelService& service, const HttpLimits& limits);
    ~LevelServer();
    LevelServer(const LevelServer&) = delete;
    LevelServer& operator=(const LevelServer&) = delete;

    // Port 0 picks a free port. Returns the bound port, or 0 when binding failed.
    int Bind(const std::string& host, int port);
    // Adds the promotion routes over the folder (server/PromoFiles.h); before Serve().
    void ServePromoFolder(const std::string& folder);
    // Serves on the bound port until Stop(); false when it could not serve.
    bool Serve();
    // Safe from any thread, also before Serve() has started (it then returns at once).
    void Stop();

private:
    std::unique_ptr<HttpServer> http_;
};

}  // namespace vorbel::server
