// The browser's HTTP client against the level service that serves this page: an answer,
// a missing file, an answer over the size cap, a refused connection and a scheme it does
// not take, each with the desktop client's texts. Prints one line a case and ends with
// the title "http check: N failed". Run by web/tests/browser-test.js.
//   (the page passes its origin and the name of a file larger than 100000 bytes)
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/TaskQueue.h"
#include "engine/net/HttpClient.h"

namespace {

using engine::net::HttpResponse;

struct Case {
    std::string name;
    engine::net::HttpRequest request;
    bool completed;
    int status;
    std::string error;
};

std::vector<Case> gCases;
int gAnswered = 0;
int gFailed = 0;

void Check(const Case& c, const HttpResponse& r) {
    const bool ok = r.completed == c.completed && r.status == c.status && r.error == c.error &&
                    (!c.completed || c.status != 200 || !r.body.empty());
    if (!ok) ++gFailed;
    std::printf("%s %s: completed %d status %d error \"%s\"\n", ok ? "ok  " : "FAIL", c.name.c_str(),
                r.completed, r.status, r.error.c_str());
}

void Frame() {
    engine::TaskQueue::Main().Drain();
    if (gAnswered < static_cast<int>(gCases.size())) return;
    std::printf("%d passed, %d failed\n", static_cast<int>(gCases.size()) - gFailed, gFailed);
    std::fflush(stdout);
    EM_ASM({ document.title = 'http check: ' + $0 + ' failed'; }, gFailed);
    emscripten_cancel_main_loop();
}

engine::net::HttpRequest Get(const std::string& url, size_t cap = 32u << 20) {
    engine::net::HttpRequest r;
    r.url = url;
    r.maxResponseBytes = cap;
    r.timeout = std::chrono::milliseconds(10000);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string origin = argv[1], large = argv[2];
    gCases = {
        {"an answer", Get(origin + "/index.html"), true, 200, ""},
        {"a missing file", Get(origin + "/no-such-file.txt"), true, 404, "HTTP 404 Not Found"},
        {"over the size cap", Get(origin + "/" + large, 100000), false, 0,
         "response larger than 100000 bytes"},
        {"a refused connection", Get("http://127.0.0.1:9/"), false, 0, "Couldn't connect to server"},
        {"another scheme", Get("ftp://127.0.0.1/x"), false, 0,
         "unsupported URL (only http and https): ftp://127.0.0.1/x"},
    };
    for (const Case& c : gCases) {
        engine::net::HttpClient::Shared().Send(c.request, [&c](HttpResponse&& r) {
            Check(c, r);
            ++gAnswered;
        });
    }
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}
