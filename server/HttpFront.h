#pragma once
// The connection side of the level server. One thread watches every connection,
// reads each request whole (headers and body) before a worker sees it, and writes
// every answer, so a client that trickles bytes, keeps an idle connection or never
// reads its answers costs a socket and bounded buffers, never a worker. The HTTP
// library parses, routes and answers the buffered request on a worker thread,
// into memory; an answer that waits for something slow (a replay) is sent later
// through a LaterAnswer, from any thread, while the worker moves on.
//
// Limits: a deadline for each whole request, from its first byte (answered 408);
// an idle keep-alive connection is closed after its idle time; connections past
// the per-address or total cap are answered 503; a header block past its size
// answers 431, a body past its size 413, a chunked body 411; unfinished requests
// of all connections together hold at most a set number of bytes (past it, 503);
// a connection whose unsent answers pass a cap is not read until they drain.
#include <httplib.h>

// Our loop answers requests through the library's protected request parser,
// whose signature differs between releases; CMake pins the release it was
// written against (server/CMakeLists.txt).

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vorbel::server {

using FrontClock = std::function<std::chrono::steady_clock::time_point()>;
// Told of each refusal of the connection loop: the request's path ("-" when none was read), the status.
using RefusalCounter = std::function<void(std::string_view path, int status)>;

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
    // Unfinished request bytes held for all connections together; a connection that
    // would pass it is answered 503 (a thousand half-sent bodies must not take the
    // memory of the machine).
    size_t maxBufferedBytes = 64 * 1024 * 1024;
    // Unsent answer bytes past which a connection is no longer read.
    size_t maxUnsentBytes = 256 * 1024;
    // Refused connections kept open for a moment, reading and dropping what the
    // client still sends, so that it reads the 503 rather than a reset.
    size_t maxLingering = 1024;
};

// The answer to one request, given after the handler has returned (see
// HttpFront::AnswerLater). Send is safe from any thread and takes effect once;
// it is dropped when the connection or the front is gone.
class LaterAnswer {
public:
    virtual ~LaterAnswer() = default;
    virtual void Send(int status, std::string contentType, std::string body) = 0;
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
    // Safe from any thread: stops accepting, answers what has arrived (each answer
    // closing its connection), closes idle connections at the end of their idle
    // time, and ends Serve() once no connection is left.
    void Drain();
    size_t OpenConnections() const;
    // Before Serve(); called on the loop's thread.
    void CountRefusals(RefusalCounter count);

    // Inside a route handler on a worker: the answer to `request` is sent later
    // through the returned handle, and whatever the handler puts in its response is
    // dropped. Null outside a handler.
    static std::shared_ptr<LaterAnswer> AnswerLater(const httplib::Request& request);

private:
    struct Loop;
    std::unique_ptr<Loop> loop_;
};

}  // namespace vorbel::server
