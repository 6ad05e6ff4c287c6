/*
 * Puts the level service behind HTTP: it registers a POST route per endpoint and the operators'
 * GET routes, then hands them to a front that owns the connections. A request reaches a worker
 * already read. There the pre-routing handler starts a per-thread trace, the route handler answers
 * at once or through a LaterAnswer, and the library's logger finishes the trace. Most API answers
 * come straight from the service, while uploads that pass their checks go through the replay queue
 * and counts are answered from a callback. The access line and the metrics share one path, so each
 * logged answer is also counted. Bind comes before Serve, and routes and folders are added before
 * serving starts.
 */
#include "server/LevelServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/core/Log.h"
#include "server/Answers.h"
#include "server/Endpoints.h"
#include "server/LevelService.h"
#include "server/PromoFiles.h"
#include "server/ServerLog.h"
#include "server/WebFiles.h"

namespace vorbel::server {

namespace {

using Clock = std::chrono::steady_clock;

// The request being handled on this worker thread (each request runs on one).
struct RequestTrace {
    Clock::time_point start{};
    // False when the library logs a request that never got as far as the pre-routing handler, so
    // there is no start time to measure from.
    bool started = false;
    // Set by a route handler that writes its own access line, so that the logger does not write a
    // second one.
    bool logged = false;
};
thread_local RequestTrace tTrace;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Keeps a missing value apart from an empty one: an empty parameter gives an empty view, a missing
// one gives nullopt. The view points into `value`, which must outlive the result.
std::optional<std::string_view> Optional(bool present, const std::string& value) {
    if (!present) return std::nullopt;
    return std::string_view(value);
}

// Endpoints come from the table, so a new one is listed by itself; a new operations route has to
// be added here by hand.
std::vector<std::string> CountedRoutes() {
    std::vector<std::string> routes = {"/healthz", "/readyz", "/metrics", "/promo/config"};
    for (const EndpointInfo& info : kEndpoints) routes.emplace_back(info.path);
    return routes;
}

// The last address of X-Forwarded-For is the one the proxy itself saw.
std::string ForwardedClient(const std::string& header) {
    std::string_view last(header);
    // For "a, b " the last comma is at 1, so two characters go and " b " is left, trimmed to "b".
    // Text ending in a comma gives an empty string, and the caller then falls back to the peer's
    // address.
    if (const size_t comma = last.rfind(','); comma != std::string_view::npos) last.remove_prefix(comma + 1);
    while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
    while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
    return std::string(last);
}

}  // namespace

// The handlers keep a reference to `service`, so it must outlive this object. The front is built
// from *routes_, so routes_ must be declared before front_ in the class.
LevelServer::LevelServer(LevelService& service, const HttpLimits& limits, FrontClock clock)
    : routes_(std::make_unique<HttpRoutes>()),
      front_(std::make_unique<HttpFront>(*routes_, limits, std::move(clock))),
      trustedProxies_(limits.trustedProxies),
      metrics_(CountedRoutes()),
      replays_(std::make_unique<ReplayQueue>(limits.replays)) {
    httplib::Server& http = *routes_;
    http.set_payload_max_length(limits.maxBodyBytes);

    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        // Workers are reused, so each request overwrites whatever the last one left. Returning
        // Unhandled lets normal routing go on.
        tTrace = {Clock::now(), true, false};
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // Client and method are taken before the request goes, for answers given later.
    const auto client = [this](const httplib::Request& req) {
        // The header counts only when the direct peer is a listed proxy, compared as exact text;
        // any other client could write whatever address it likes there.
        const bool trusted = std::find(trustedProxies_.begin(), trustedProxies_.end(), req.remote_addr) !=
                             trustedProxies_.end();
        if (trusted && req.has_header("X-Forwarded-For")) {
            const std::string forwarded = ForwardedClient(req.get_header_value("X-Forwarded-For"));
            if (!forwarded.empty()) return forwarded;
        }
        return req.remote_addr;
    };
    // Takes the start time as an argument because later answers are logged from other threads,
    // where tTrace belongs to another request. Metrics get seconds, the log milliseconds: 250 ms
    // is counted as 0.25.
    const auto log = [this](const std::string& from, const std::string& method, std::string_view path,
                            int status, const std::string& errnoText, Clock::time_point start) {
        const double ms = MsSince(start);
        metrics_.Count(path, status, ms / 1000);
        LogAccess({from, method, path, status, errnoText, ms});
    };

    for (const EndpointInfo& info : kEndpoints) {
        http.Post(std::string(info.path), [this, &service, info, client, log](const httplib::Request& req,
                                                                              httplib::Response& res) {
            // `request` holds only views of the checksum and key, so both strings must stay alive
            // while it is used.
            const std::string checksum = req.get_param_value(std::string(kChecksumParam).c_str());
            const std::string key = req.get_header_value(std::string(kModeratorKeyHeader).c_str());
            ServiceRequest request;
            request.body = req.body;
            request.checksum = Optional(req.has_param(std::string(kChecksumParam).c_str()), checksum);
            request.moderatorKey = Optional(req.has_header(std::string(kModeratorKeyHeader).c_str()), key);
            // Logged before the answer leaves, so the line exists when the client has it.
            tTrace.logged = true;
            // The HTTP status is 200 even for a service error; the error code goes into the access
            // line. It captures by reference, so it must not outlive the handler.
            const auto answerNow = [&](ServiceAnswer answer) {
                res.status = 200;
                // Moved, not copied: list answers are a few hundred KiB.
                res.body = std::move(answer.body);
                res.set_header("Content-Type", "application/json");
                log(client(req), req.method, info.path, res.status,
                    std::to_string(static_cast<int>(answer.code)), tTrace.start);
            };
            // A count is answered by the store's writer once it is on disk, not here.
            if (LevelService::AnswersLater(info.endpoint)) {
                std::shared_ptr<LaterAnswer> later = HttpFront::AnswerLater(req);
                if (!later) return answerNow(service.Handle(info.endpoint, request));
                // Everything is captured by value, since `req` and the trace may be gone when the
                // callback runs.
                auto send = [log, later, from = client(req), method = req.method, path = info.path,
                             start = tTrace.start](ServiceAnswer answer) {
                    log(from, method, path, 200, std::to_string(static_cast<int>(answer.code)), start);
                    later->Send(200, "application/json", std::move(answer.body));
                };
                return service.HandleThen(info.endpoint, request, std::move(send));
            }
            const bool upload = info.endpoint == Endpoint::Upload || info.endpoint == Endpoint::Edit;
            if (!upload) return answerNow(service.Handle(info.endpoint, request));

            // An upload that passed its checks waits for its replay in the queue, not here.
            auto checked = service.BeginUpload(info.endpoint, request);
            // The check yields either a finished answer, sent now, or a pending upload that still
            // needs its replay.
            if (auto* answer = std::get_if<ServiceAnswer>(&checked)) return answerNow(std::move(*answer));
            PendingUpload& pending = std::get<PendingUpload>(checked);
            std::shared_ptr<LaterAnswer> later = HttpFront::AnswerLater(req);
            if (!later) return answerNow(service.FinishUpload(pending));
            // Read before `pending` is moved into the job below.
            const int64_t player = pending.playerId;
            auto job = [&service, log, later, upload = std::move(pending), from = client(req),
                        method = req.method, path = info.path, start = tTrace.start] {
                ServiceAnswer answer = service.FinishUpload(upload);
                log(from, method, path, 200, std::to_string(static_cast<int>(answer.code)), start);
                later->Send(200, "application/json", std::move(answer.body));
            };
            // On refusal the answer must still go through `later`: once AnswerLater has returned a
            // handle, anything put in `res` is dropped. The job held its own copy of the handle,
            // so this one is still usable.
            if (replays_->Submit(player, std::move(job))) return;
            log(client(req), req.method, info.path, 200, std::to_string(static_cast<int>(Errno::ServerBusy)),
                tTrace.start);
            later->Send(200, "application/json", ErrorAnswer(Errno::ServerBusy, {}));
        });
    }
    AddOperationsRoutes(service);
    // The connection loop refuses these before any route or logger runs, so they are counted
    // through this callback instead.
    front_->CountRefusals([this](std::string_view path, int status) { metrics_.CountRefusal(path, status); });

    // Requests that reached no route: unknown paths, other methods, oversized bodies.
    http.set_logger([client, log](const httplib::Request& req, const httplib::Response& res) {
        // Clearing the trace on both paths keeps an old start time from reaching a later request
        // on this worker. Operations GET routes do not set `logged`, so they are logged below as
        // well.
        if (tTrace.logged || !tTrace.started) {
            tTrace = {};
            return;
        }
        log(client(req), req.method, Printable(req.path), res.status, "-", tTrace.start);
        tTrace = {};
    });
    // The exception's text goes to the server log only; the client sees just the 500.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Level server handler failed: ") + e.what());
        } catch (...) {
            engine::Log::Error("Level server handler failed");
        }
        res.status = 500;
    });
}

// The GET routes of operators and load balancers. Other GET routes (the promotion
// folder, static files) are added beside these, each by a Serve...() call.
void LevelServer::AddOperationsRoutes(LevelService& service) {
    httplib::Server& http = *routes_;
    http.Get("/healthz", [&service](const httplib::Request&, httplib::Response& res) {
        const bool healthy = service.Healthy();
        res.status = healthy ? 200 : 503;
        res.set_content(healthy ? "ok\n" : "database unavailable\n", "text/plain");
    });
    http.Get("/readyz", [this](const httplib::Request&, httplib::Response& res) {
        // Turns to 503 as soon as draining is marked, while requests are still being answered, so
        // a load balancer can move traffic away first.
        res.status = draining_ ? 503 : 200;
        res.set_content(draining_ ? "draining\n" : "ready\n", "text/plain");
    });
    http.Get("/metrics", [this, &service](const httplib::Request&, httplib::Response& res) {
        // One snapshot feeds all three replay figures; the service counters below are loaded one
        // by one and may be moments apart.
        const ReplayQueueCounts replays = replays_->Counts();
        const ServiceCounters& counts = service.Counters();
        const auto n = [](auto v) { return static_cast<double>(v); };
        const std::vector<RequestMetrics::Family> families = {
            {"vorbel_replays_running", "Replays of uploaded shots running now.", "gauge", n(replays.running)},
            {"vorbel_replays_queued", "Uploads waiting for a replay.", "gauge", n(replays.waiting)},
            {"vorbel_replays_refused_total", "Uploads refused as busy (errno 11).", "counter",
             n(replays.refused)},
            {"vorbel_list_cache_hits_total", "Lists answered from a kept list head.", "counter",
             n(counts.listHits.load())},
            {"vorbel_list_cache_misses_total", "Lists read from the database.", "counter",
             n(counts.listMisses.load())},
            {"vorbel_database_errors_total", "Requests that failed in the database.", "counter",
             n(counts.storeErrors.load())},
            {"vorbel_open_connections", "Client connections open now.", "gauge",
             n(front_->OpenConnections())},
            {"vorbel_draining", "1 while the server drains.", "gauge", draining_ ? 1.0 : 0.0},
        };
        // This content type is the Prometheus text format, which scrapers recognise by its
        // version.
        res.set_content(metrics_.Render(families), "text/plain; version=0.0.4");
    });
}

LevelServer::~LevelServer() {
    Stop();
}

int LevelServer::Bind(const std::string& host, int port) {
    return front_->Bind(host, port);
}

// Call before Serve(): the library's route lists are not locked against requests being routed.
void LevelServer::ServePromoFolder(const std::string& folder) {
    RegisterPromoRoutes(*routes_, folder);
}

void LevelServer::ServeWebFolder(const std::string& folder) {
    RegisterWebRoutes(*routes_, folder);
}

bool LevelServer::Serve() {
    return front_->Serve();
}

void LevelServer::Stop() {
    front_->Stop();
}

// Changes only what /readyz and /metrics report; connections are still accepted until Drain() or
// Stop().
void LevelServer::MarkDraining() {
    draining_ = true;
}

// Sets the flag itself, so /readyz also reports draining when MarkDraining() was not called first.
void LevelServer::Drain() {
    draining_ = true;
    front_->Drain();
}

}  // namespace vorbel::server
