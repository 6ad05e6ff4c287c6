// HttpClient in the browser: each request is the page's own fetch (emscripten_fetch),
// run by the browser beside the main loop; its answer is posted to the completion
// queue, so callbacks run inside a frame as on the desktop. The time-outs, the size cap
// and the failure texts are those of the desktop client.
#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpCommon.h"

namespace engine::net {
namespace {

using Clock = std::chrono::steady_clock;
// The status emscripten_fetch_close gives a fetch it aborts.
constexpr int kAborted = 0xFFFF;

struct Transfer {
    HttpRequest request;
    HttpCallback done;
    void* worker = nullptr;               // the client's worker (a private type of HttpClient)
    std::vector<std::string> headerText;  // kept alive while the fetch runs
    std::vector<const char*> headerList;
    Clock::time_point started;
    bool tooLarge = false;
};

// The fetches whose answer is still due, by id: a late task can tell whether its fetch is
// still open (a freed fetch's memory may already hold another).
std::map<unsigned int, emscripten_fetch_t*>& OpenFetches() {
    static std::map<unsigned int, emscripten_fetch_t*> open;
    return open;
}

}  // namespace

struct HttpClient::Worker {
    explicit Worker(TaskQueue& queue) : completions(queue) {}
    TaskQueue& completions;
    size_t inFlight = 0;
    bool alive = true;

    void Post(std::unique_ptr<Transfer> t, HttpResponse response) {
        completions.Post([done = std::move(t->done), response = std::move(response)]() mutable {
            if (done) done(std::move(response));
        });
        --inFlight;
    }

    void Fail(std::unique_ptr<Transfer> t, std::string error, bool timedOut = false) {
        HttpResponse response;
        response.error = std::move(error);
        response.timedOut = timedOut;
        Post(std::move(t), std::move(response));
    }

    static void Finish(emscripten_fetch_t* fetch) {
        std::unique_ptr<Transfer> t(static_cast<Transfer*>(fetch->userData));
        auto* w = static_cast<Worker*>(t->worker);
        OpenFetches().erase(fetch->id);
        HttpResponse response;
        const size_t bytes = static_cast<size_t>(fetch->numBytes);
        const int status = fetch->status;
        const std::string reason = fetch->statusText;
        if (bytes > 0 && fetch->data && !t->tooLarge) response.body.assign(fetch->data, bytes);
        // An abort (a close of the running fetch) calls this from inside the close.
        if (status != kAborted) emscripten_fetch_close(fetch);
        if (!w->alive) {
            --w->inFlight;
            return;
        }
        if (t->tooLarge || response.body.size() > t->request.maxResponseBytes) {
            std::string error = TooLargeError(t->request.maxResponseBytes);  // before t moves
            return w->Fail(std::move(t), std::move(error));
        }
        if (status == 0 || status == kAborted) {
            // The browser tells a refused connection, a lost network and a time-out apart
            // only by the clock.
            const auto spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t->started);
            const auto limit = t->request.timeout;
            if (limit.count() > 0 && spent + std::chrono::milliseconds(50) >= limit)
                return w->Fail(std::move(t),
                               "Operation timed out after " + std::to_string(spent.count()) + " milliseconds",
                               true);
            return w->Fail(std::move(t), "Couldn't connect to server");
        }
        response.completed = true;
        response.status = status;
        if (status >= 400) response.error = StatusError(status, reason);
        w->Post(std::move(t), std::move(response));
    }

    // A large answer is cut off as soon as its size is known, not after it filled memory:
    // closing a running fetch aborts it and calls Finish at once. The close waits for the
    // next frame: closed inside the browser's progress event, the event goes on with a
    // freed fetch.
    static void Progress(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t->tooLarge) return;
        if (fetch->totalBytes > t->request.maxResponseBytes ||
            fetch->dataOffset + fetch->numBytes > t->request.maxResponseBytes) {
            t->tooLarge = true;
            const unsigned int id = fetch->id;
            static_cast<Worker*>(t->worker)->completions.Post([id] {
                auto it = OpenFetches().find(id);
                if (it != OpenFetches().end()) emscripten_fetch_close(it->second);
            });
        }
    }
};

HttpClient::HttpClient(TaskQueue& completions) : worker_(std::make_unique<Worker>(completions)) {}

// A fetch still running belongs to the browser; its answer is dropped. The worker is
// kept, since the browser still calls back into it.
HttpClient::~HttpClient() {
    worker_->alive = false;
    worker_.release();
}

void HttpClient::Send(HttpRequest request, HttpCallback done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    t->worker = worker_.get();
    ++worker_->inFlight;
    if (!HasWebScheme(t->request.url)) {
        std::string error = "unsupported URL (only http and https): " + t->request.url;  // before t moves
        return worker_->Fail(std::move(t), std::move(error));
    }

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, t->request.method == HttpMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    if (t->request.timeout.count() > 0)
        attr.timeoutMSecs = static_cast<unsigned long>(t->request.timeout.count());
    for (const auto& [name, value] : t->request.headers) {
        if ((name + value).find_first_of("\r\n") != std::string::npos) continue;  // no header injection
        t->headerText.push_back(name);
        t->headerText.push_back(value);
    }
    for (const std::string& text : t->headerText) t->headerList.push_back(text.c_str());
    t->headerList.push_back(nullptr);
    attr.requestHeaders = t->headerList.data();
    if (t->request.method == HttpMethod::Post) {
        attr.requestData = t->request.body.data();
        attr.requestDataSize = t->request.body.size();
    }
    attr.onsuccess = &Worker::Finish;
    attr.onerror = &Worker::Finish;
    attr.onprogress = &Worker::Progress;
    t->started = Clock::now();
    Transfer* raw = t.release();
    attr.userData = raw;
    if (emscripten_fetch_t* fetch = emscripten_fetch(&attr, raw->request.url.c_str())) {
        OpenFetches()[fetch->id] = fetch;
    } else {
        worker_->Fail(std::unique_ptr<Transfer>(raw), "could not start the transfer");
    }
}

HttpClient& HttpClient::Shared() {
    static TaskQueue& queue = TaskQueue::Main();
    static HttpClient client(queue);
    return client;
}

size_t HttpClient::InFlight() const {
    return worker_->inFlight;
}

}  // namespace engine::net
