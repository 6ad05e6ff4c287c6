#pragma once
// Asynchronous HTTP over libcurl's multi interface. One background thread runs
// every transfer; each completion is posted to a TaskQueue (the main one by
// default), so callbacks run inside the frame loop on the main thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TaskQueue.h"

namespace engine::net {

enum class HttpMethod { Get, Post };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;  // http:// or https:// only
    HttpHeaders headers;
    std::string body;                      // sent as is by a POST
    std::chrono::milliseconds timeout{0};  // for the whole request; 0: none of its own
    size_t maxResponseBytes = 32u << 20;   // a larger answer fails instead of filling memory
};

struct HttpResponse {
    bool completed = false;  // an HTTP answer arrived (any status)
    bool timedOut = false;
    int status = 0;
    std::string body;   // raw bytes of the answer
    std::string error;  // set when the request failed: network error or status >= 400

    bool ok() const { return completed && status < 400; }
};

using HttpCallback = std::function<void(HttpResponse&&)>;

class HttpClient {
public:
    explicit HttpClient(TaskQueue& completions = TaskQueue::Main());
    // Stops the thread; transfers still running complete with a failure.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Returns at once; `done` (may be empty) runs once, later, through the queue.
    void Send(HttpRequest request, HttpCallback done);

    // The process-wide client on the main queue; its thread is joined at exit.
    static HttpClient& Shared();

    // Requests sent whose completion has not been posted yet.
    size_t InFlight() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

// name=value pairs joined by "&", both sides percent-encoded (RFC 3986 unreserved
// characters kept), in the given order.
std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace engine::net
