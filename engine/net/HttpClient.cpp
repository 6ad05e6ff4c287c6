/*
 * Runs HTTP requests through one libcurl multi handle on a worker thread that the first accepted
 * Send starts. Send puts a Transfer into incoming under the mutex and wakes the thread; Run moves
 * it to running, drives curl, and hands the outcome to Post, which queues the callback on the
 * TaskQueue. Failures take the same way out, so a callback runs when that queue is drained and not
 * inside Send. The destructor stops and joins the thread, which first fails whatever is
 * unfinished.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/HttpCommon.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

namespace engine::net {
namespace {

void GlobalInitOnce() {
    // Each client starts its own thread, so the process-wide curl setup is guarded here to run
    // once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request from Send to its completion.
struct Transfer {
    HttpRequest request;
    HttpCallback done;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string reason;  // reason phrase of the last status line
    bool tooLarge = false;
    // curl keeps raw pointers to this buffer and to the Transfer. They hold while the unique_ptr
    // moves between containers, because the object itself stays put on the heap.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes before the list, since it still refers to the headers.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The cap is inclusive: with a limit of 10 and 8 bytes held, a chunk of 2 is taken and a chunk
    // of 4 ends the transfer.
    if (t->response.body.size() + n > t->request.maxResponseBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->response.body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // "HTTP/1.1 404 Not Found\r\n": keep "Not Found"; redirects send several.
        t->reason.clear();
        // In the line above code is 8 and text is 12, so the phrase starts at 13. A line without a
        // second space leaves reason empty.
        size_t code = line.find(' ');
        size_t text = code == std::string_view::npos ? code : line.find(' ', code + 1);
        if (text != std::string_view::npos) {
            std::string_view rest = line.substr(text + 1);
            while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
            t->reason.assign(rest);
        }
    }
    return n;
}

}  // namespace

struct HttpClient::Worker {
    explicit Worker(TaskQueue& queue) : completions(queue) {}

    TaskQueue& completions;
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
    bool stopping = false;                           // guarded by mutex
    CURLM* multi = nullptr;                          // created with the thread
    std::thread thread;
    // Changed by both the sending and the worker thread and read without the mutex, hence atomic.
    std::atomic<size_t> inFlight{0};
    std::vector<std::unique_ptr<Transfer>> running;  // worker thread only

    void Post(std::unique_ptr<Transfer> t) {
        // The task owns what it uses: the queue may run it after this client is gone.
        // The curl handles are released here, on the thread that used them.
        completions.Post([done = std::move(t->done), response = std::move(t->response)]() mutable {
            if (done) done(std::move(response));
        });
        t.reset();
        // The count falls only after the callback is queued, so zero means that every completion
        // has been posted, not that it has run.
        inFlight.fetch_sub(1);
    }

    void Fail(std::unique_ptr<Transfer> t, std::string error) {
        t->response.completed = false;
        // A body received in part is dropped, while timedOut keeps what Finish has set.
        t->response.body.clear();
        t->response.error = std::move(error);
        Post(std::move(t));
    }

    void Start(std::unique_ptr<Transfer> t) {
        CURL* easy = curl_easy_init();
        if (!easy) return Fail(std::move(t), "could not create a transfer");
        t->easy = easy;
        const HttpRequest& r = t->request;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Send checks only the first URL, so curl has to hold redirects to the same schemes.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
        // Keeps curl from using signals for time-outs, which does not work in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        // Zero or less leaves the option unset, which means no limit on the whole transfer.
        if (r.timeout.count() > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
        if (r.method == HttpMethod::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // curl does not copy the body, so it must stay untouched in the Transfer until the
            // end. The explicit size lets it contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            // No "Expect: 100-continue" round trip before larger bodies.
            t->headers = curl_slist_append(t->headers, "Expect:");
        }
        for (const auto& [name, value] : r.headers) {
            const std::string line = name + ": " + value;
            if (line.find_first_of("\r\n") != std::string::npos) continue;  // no header injection
            t->headers = curl_slist_append(t->headers, line.c_str());
        }
        if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        // Only handles that were added enter running, so Finish and the shutdown loop can remove
        // whatever they find there.
        if (curl_multi_add_handle(multi, easy) != CURLM_OK)
            return Fail(std::move(t), "could not start the transfer");
        running.push_back(std::move(t));
    }

    void Finish(CURL* easy, CURLcode code) {
        auto it = std::find_if(running.begin(), running.end(), [&](auto& t) { return t->easy == easy; });
        if (it == running.end()) return;
        std::unique_ptr<Transfer> t = std::move(*it);
        running.erase(it);
        // The handle must leave the multi before it is cleaned up, which happens when Post frees
        // the Transfer.
        curl_multi_remove_handle(multi, easy);
        HttpResponse& res = t->response;
        if (code != CURLE_OK) {
            res.timedOut = code == CURLE_OPERATION_TIMEDOUT;
            // For an oversized body curl reports just a write error, so that case is told first;
            // then curl's detailed message, then its general text. The string is built before t
            // moves.
            std::string error = t->tooLarge         ? TooLargeError(t->request.maxResponseBytes)
                                : t->errorBuffer[0] ? std::string(t->errorBuffer)
                                                    : std::string(curl_easy_strerror(code));
            return Fail(std::move(t), std::move(error));
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // An HTTP error still counts as completed: a 404 arrives with its status and body, plus an
        // error text.
        res.completed = true;
        res.status = static_cast<int>(status);
        if (res.status >= 400) {
            res.error = StatusError(res.status, t->reason);
        }
        Post(std::move(t));
    }

    void Run() {
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            bool stop;
            {
                std::lock_guard lock(mutex);
                // Taking the whole batch keeps the lock short, so Send does not wait while
                // transfers are set up.
                fresh.swap(incoming);
                // Read under the same lock as the batch: Send refuses work once stopping is set,
                // so the batch taken with stop true is the last.
                stop = stopping;
            }
            for (auto& t : fresh) {
                if (stop) {
                    Fail(std::move(t), "request aborted: HTTP client shut down");
                } else {
                    Start(std::move(t));
                }
            }
            if (stop) break;
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                // The result is passed by value because msg is no longer valid once Finish removes
                // the handle.
                if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
            }
            // Wakes early for new work, Stop() or socket activity.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Finish is not used here, since its erase would upset this loop. Fail leaves empty
        // pointers behind, cleared afterwards.
        for (auto& t : running) {
            curl_multi_remove_handle(multi, t->easy);
            Fail(std::move(t), "request aborted: HTTP client shut down");
        }
        running.clear();
    }
};

HttpClient::HttpClient(TaskQueue& completions) : worker_(std::make_unique<Worker>(completions)) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
        if (worker_->multi) curl_multi_wakeup(worker_->multi);
    }
    // The join comes before the cleanup: the thread uses multi until it ends, and has by then
    // removed its handles.
    if (worker_->thread.joinable()) worker_->thread.join();
    if (worker_->multi) curl_multi_cleanup(worker_->multi);
}

void HttpClient::Send(HttpRequest request, HttpCallback done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    // Counted before the first possible Fail, because Post always subtracts one.
    worker_->inFlight.fetch_add(1);
    if (!HasWebScheme(t->request.url)) {
        std::string error = "unsupported URL (only http and https): " + t->request.url;  // before t moves
        return worker_->Fail(std::move(t), std::move(error));
    }
    // Held to the end, so that two first calls cannot both start a thread and the new thread waits
    // for its batch.
    std::lock_guard lock(worker_->mutex);
    if (worker_->stopping) return worker_->Fail(std::move(t), "request aborted: HTTP client shut down");
    worker_->incoming.push_back(std::move(t));
    if (!worker_->thread.joinable()) {
        GlobalInitOnce();
        worker_->multi = curl_multi_init();
        if (!worker_->multi) {
            // The transfer is taken back out to be failed. With no thread started, the next Send
            // tries again.
            std::unique_ptr<Transfer> lost = std::move(worker_->incoming.back());
            worker_->incoming.pop_back();
            return worker_->Fail(std::move(lost), "could not start the HTTP client");
        }
        // The plain pointer stays valid because the destructor joins the thread before the Worker
        // is freed.
        Worker* w = worker_.get();
        worker_->thread = std::thread([w] { w->Run(); });
    } else {
        curl_multi_wakeup(worker_->multi);
    }
}

HttpClient& HttpClient::Shared() {
    // The queue is created first, so it is still alive when this client's
    // destructor posts the failures of requests cut short at exit.
    static TaskQueue& queue = TaskQueue::Main();
    static HttpClient client(queue);
    return client;
}

size_t HttpClient::InFlight() const {
    return worker_->inFlight.load();
}

}  // namespace engine::net
