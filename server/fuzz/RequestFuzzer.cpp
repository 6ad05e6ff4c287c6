// Feeds arbitrary requests to the level service in-process, every endpoint. Byte
// 0 picks the endpoint; byte 1 how the request is signed (bits 0-1: no URL
// checksum, the right one for the session "fuzz-token", a wrong one; bits 2-3: no
// moderator key, the right one, a wrong one; bit 4: a sign-in body gets the right
// checksum for its device id); the rest is the body. Every answer must be a JSON
// object whose errno matches the answer's code.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Digest.h"
#include "engine/core/Log.h"
#include "server/LevelService.h"
#include "server/Signing.h"
#include "server/SqliteLevelStore.h"
#include "server/testing/SampleLevels.h"

namespace {

using namespace vorbel::server;

constexpr const char* kAppSecret = "fuzz-app-secret";
constexpr const char* kModeratorKey = "fuzz-moderator-key";
constexpr const char* kToken = "fuzz-token";
constexpr const char* kSecret = "fuzz-secret";
constexpr int64_t kNowMs = 1'700'000'000'000;
// The in-memory database starts again after this many inputs, so that it stays small.
constexpr int kInputsPerStore = 2000;

struct Harness {
    Harness() {
        ServicePolicy policy;
        policy.appSecret = kAppSecret;
        policy.moderatorKey = kModeratorKey;
        store = std::make_unique<SqliteLevelStore>(":memory:");
        const std::string tokenHash = engine::Sha256Hex(kToken);
        const int64_t player = store->SignIn({"fuzz-device", 3, "", tokenHash, kSecret, kNowMs, 8});
        for (int i = 0; i < 3; ++i) {
            const std::string content = testkit::SampleLevelContent(6 + i, static_cast<uint32_t>(i));
            store->Review(store->AddLevel({player, "Fuzz", content, kNowMs + i}), i != 2, false);
        }
        service = std::make_unique<LevelService>(*store, policy, [] { return kNowMs; });
    }
    std::unique_ptr<SqliteLevelStore> store;
    std::unique_ptr<LevelService> service;
};

// The body with "checksum" set for its "deviceId", when it is an object that has one.
std::string SignedLogin(const std::string& body) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object() || !j.contains("deviceId") || !j["deviceId"].is_string()) return body;
    j["checksum"] = SignText(j["deviceId"].get<std::string>(), kAppSecret);
    return j.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});  // bad input is logged, by design
        return true;
    }();
    (void)quiet;
    static int inputs = 0;
    static std::unique_ptr<Harness> harness;
    if (!harness || ++inputs % kInputsPerStore == 0) harness = std::make_unique<Harness>();
    if (size < 2) return 0;

    const EndpointInfo& info = kEndpoints[data[0] % kEndpoints.size()];
    const uint8_t how = data[1];
    std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
    if ((how & 0x10) && info.endpoint == Endpoint::Login) body = SignedLogin(body);

    std::string checksum;
    ServiceRequest request;
    request.body = body;
    if ((how & 0x3) == 1) checksum = SignText(body, kSecret);
    if ((how & 0x3) == 2) checksum = "0000";
    if ((how & 0x3) != 0) request.checksum = checksum;
    if (((how >> 2) & 0x3) == 1) request.moderatorKey = kModeratorKey;
    if (((how >> 2) & 0x3) == 2) request.moderatorKey = "wrong";

    const ServiceAnswer answer = harness->service->Handle(info.endpoint, request);
    const nlohmann::json parsed = nlohmann::json::parse(answer.body, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object() || !parsed.contains("errno") || !parsed["errno"].is_number_integer() ||
        parsed["errno"].get<int>() != static_cast<int>(answer.code) || !parsed["errmsg"].is_string()) {
        std::abort();
    }
    return 0;
}
