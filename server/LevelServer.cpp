#include "server/LevelServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "engine/core/Log.h"
#include "server/Endpoints.h"
#include "server/LevelService.h"
#include "server/PromoFiles.h"
#include "server/WebFiles.h"

namespace vorbel::server {

namespace {

using Clock = std::chrono::steady_clock;

// The request being handled on this worker thread (each request runs on one).
struct RequestTrace {
    Clock::time_point start{};
    bool started = false;
    bool logged = false;
};
thread_local RequestTrace tTrace;

double ElapsedMs() {
    if (!tTrace.started) return 0;
    return std::chrono::duration<double, std::milli>(Clock::now() - tTrace.start).count();
}

// Outside text goes into the log only printable and short.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 120);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    }
    return out;
}

void LogRequest(const std::string& method, const std::string& path, int status, const char* errnoText) {
    char line[320];
    std::snprintf(line, sizeof line, "%s %s %d errno=%s %.2f ms", Printable(method).c_str(), path.c_str(),
                  status, errnoText, ElapsedMs());
    engine::Log::Info(line);
    tTrace = {};
}

std::optional<std::string_view> Optional(bool present, const std::string& value) {
    if (!present) return std::nullopt;
    return std::string_view(value);
}

}  // namespace

LevelServer::LevelServer(LevelService& service, const HttpLimits& limits, FrontClock clock)
    : routes_(std::make_unique<HttpRoutes>()),
      front_(std::make_unique<HttpFront>(*routes_, limits, std::move(clock))) {
    httplib::Server& http = *routes_;
    http.set_payload_max_length(limits.maxBodyBytes);

    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tTrace = {Clock::now(), true, false};
        return httplib::Server::HandlerResponse::Unhandled;
    });

    for (const EndpointInfo& info : kEndpoints) {
        http.Post(std::string(info.path), [&service, info](const httplib::Request& req,
                                                           httplib::Response& res) {
            const std::string checksum = req.get_param_value(std::string(kChecksumParam).c_str());
            const std::string key = req.get_header_value(std::string(kModeratorKeyHeader).c_str());
            ServiceRequest request;
            request.body = req.body;
            request.checksum = Optional(req.has_param(std::string(kChecksumParam).c_str()), checksum);
            request.moderatorKey = Optional(req.has_header(std::string(kModeratorKeyHeader).c_str()), key);
            ServiceAnswer answer = service.Handle(info.endpoint, request);
            res.status = 200;
            // Moved, not copied: list answers are a few hundred KiB.
            res.body = std::move(answer.body);
            res.set_header("Content-Type", "application/json");
            // Logged before the answer leaves, so the line exists when the client has it.
            LogRequest(req.method, std::string(info.path), res.status,
                       std::to_string(static_cast<int>(answer.code)).c_str());
            tTrace.logged = true;
        });
    }

    // Requests that reached no route: unknown paths, other methods, oversized bodies.
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        if (tTrace.logged) {
            tTrace = {};
            return;
        }
        LogRequest(req.method, Printable(req.path), res.status, "-");
    });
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

LevelServer::~LevelServer() {
    Stop();
}

int LevelServer::Bind(const std::string& host, int port) {
    return front_->Bind(host, port);
}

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

}  // namespace vorbel::server
