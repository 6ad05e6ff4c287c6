#pragma once
// The connection side of the level server. One thread watches every connection
// and reads each request whole (headers and body) before a worker sees it, so a
// client that trickles bytes or keeps an idle connection costs a socket and a
// buffer, never a worker. The HTTP library then parses, routes and answers the
// buffered request on a worker thread.
//
// Limits: a deadline for each whole request, from its first byte (answered 408);
// an idle keep-alive connection is closed after its idle time; connections past
// the per-address or total cap are answered 503 and closed at once; a header
// block past its size answers 431, a body past its size 413, a chunked body 411.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace vorbel::server {

using FrontClock = std::function<std::chrono::steady_clock::time_point()>;

struct FrontLimits {
    size_t maxConnections = 4096;  // lowered to fit the process's file limit
    size_t maxConnectionsPerAddress = 256;
    std::chrono::milliseconds requestDeadline{10'000};
    std::chrono::milliseconds keepAliveIdle{5'000};
    std::chrono::milliseconds writeTimeout{5'000};
    size_t maxHeaderBytes = 16 * 1024;
    size_t maxBodyBytes = 512 * 1024;
    size_t keepAliveRequests = 1000;
    int workers = 0;  // 0: one per core, from 4 to 8
};

// The routes and handlers of one server, answering requests that are already read.
class HttpRoutes : public httplib::Server {
public:
    // Answers the one request `stream` holds; false when the connection must close.
    bool Answer(httplib::Stream& stream, bool lastOnConnection) {
        bool closed = false;
        const bool ok = process_request(stream, lastOnConnection, closed, nullptr);
        return ok && !closed && !lastOnConnection;
    }
};

class HttpFront {
public:
    HttpFront(
        HttpRoutes& routes, FrontLimits limits,
        FrontClock clock = [] { return std::chrono::steady_clock::now(); });
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Port 0 picks a free port. Returns the bound port, or 0 when binding failed.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); false when it could not serve (nothing bound).
    bool Serve();
    // Safe from any thread, also before Serve() has started (it then returns at once).
    void Stop();

private:
    struct Loop;
    std::unique_ptr<Loop> loop_;
};

}  // namespace vorbel::server
