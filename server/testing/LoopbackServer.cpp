/*
 * Runs a real level server inside the calling process. The constructor binds a port, starts the
 * serving thread, then stores and approves the levels, so all of them are listed by the time it
 * returns.
 */
#include "server/testing/LoopbackServer.h"

namespace vorbel::server::testkit {

namespace {

ServicePolicy BenchPolicy() {
    ServicePolicy p;
    p.appSecret = LoopbackServer::kAppSecret;
    p.moderatorKey = LoopbackServer::kModeratorKey;
    return p;
}

}  // namespace

LoopbackServer::LoopbackServer(const std::vector<std::string>& contents)
    : store_(":memory:"), service_(store_, BenchPolicy()), server_(service_, HttpLimits{}) {
    port_ = server_.Bind("127.0.0.1", 0);
    serving_ = std::thread([this] { server_.Serve(); });
    const int64_t player = store_.FindOrCreatePlayer("bench", 3, "", 0);
    for (size_t i = 0; i < contents.size(); ++i) {
        const auto n = static_cast<int64_t>(i);
        // Creation times are 1 ms apart, which keeps the order of `contents`.
        const int64_t id =
            store_.AddLevel({player, "Bench " + std::to_string(i), contents[i], 1'700'000'000'000 + n});
        store_.Review(id, true, false);
    }
}

LoopbackServer::~LoopbackServer() {
    // Stop makes Serve return; joining first would wait forever.
    server_.Stop();
    serving_.join();
}

}  // namespace vorbel::server::testkit
