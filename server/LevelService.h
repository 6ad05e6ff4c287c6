#pragma once
// The level service's rules, independent of HTTP: one request body in, one JSON
// answer out. Thread-safe as far as the store is.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "server/Endpoints.h"
#include "server/Errno.h"
#include "server/LevelStore.h"
#include "server/ListCache.h"
#include "server/ShotReplay.h"

namespace vorbel::server {

struct ServicePolicy {
    std::string appSecret;     // signs the device id at sign-in
    std::string moderatorKey;  // required in X-Moderator-Key by moderation endpoints
    int64_t sessionLifetimeMs = int64_t{30} * 24 * 3600 * 1000;
    int sessionsPerPlayer = 8;
    int64_t mostHardMinStarts = 10;
    // How long a kept list head may be served; 0 keeps none. Writes that move a level
    // in or out of a list (review, upload edit, delete, recommend) drop the heads at
    // once; counts (starts, wins, likes) do not, so the numbers and order they change
    // show after at most this long, as do writes made through other servers.
    int64_t listCacheMs = 2000;
    // Replays the recorded shot of uploaded and edited content; none: not replayed.
    ShotReplayer* replayer = nullptr;
};

// Validation bounds of requests.
inline constexpr int kMaxListLimit = 100;
inline constexpr int kOwnListLimit = 100;
inline constexpr int kReviewListLimit = 100;
inline constexpr size_t kMaxExcludes = 10000;
inline constexpr size_t kMaxLevelContentBytes = 64 * 1024;
inline constexpr size_t kMinLevelContentElements = 7;
inline constexpr size_t kMaxLevelContentElements = 51;
inline constexpr size_t kMaxPlayerNameChars = 32;
inline constexpr size_t kMaxDeviceIdBytes = 128;
inline constexpr size_t kMaxSocialTokenBytes = 4096;

struct ServiceRequest {
    std::string_view body;
    std::optional<std::string_view> checksum;      // the URL's "checksum" parameter
    std::optional<std::string_view> moderatorKey;  // the X-Moderator-Key header
};

struct ServiceAnswer {
    Errno code = Errno::Ok;
    std::string body;
};

// An upload or edit that has passed every check but its replay.
struct PendingUpload {
    bool edit = false;
    int64_t playerId = 0;
    int64_t levelId = 0;  // the edited level
    std::string playerName;
    std::string content;
};

// Counts of what the service met, for the server's metrics.
struct ServiceCounters {
    std::atomic<uint64_t> listHits{0};    // lists answered from a kept head
    std::atomic<uint64_t> listMisses{0};  // lists read from the store
    std::atomic<uint64_t> storeErrors{0};
};

// Milliseconds since 1970-01-01; tests drive it by hand.
using ServiceClock = std::function<int64_t()>;
int64_t SystemClockMs();

class LevelService {
public:
    LevelService(LevelStore& store, ServicePolicy policy, ServiceClock clock = SystemClockMs);

    // Never throws: storage failures answer Errno::ServerError.
    ServiceAnswer Handle(Endpoint endpoint, const ServiceRequest& request);

    // Handle() of an upload or edit in two steps, so that the replay between them
    // can wait on a thread of its own: the checks, which answer at once when one
    // fails; then the replay and the store (never throws).
    std::variant<ServiceAnswer, PendingUpload> BeginUpload(Endpoint endpoint, const ServiceRequest& request);
    ServiceAnswer FinishUpload(const PendingUpload& upload);

    // Handle() for the requests that may be answered later, on another thread: a
    // count is answered once it is on disk, and no thread waits for the disk meanwhile.
    // Other requests are answered at once, on this thread. `answer` runs once.
    static bool AnswersLater(Endpoint endpoint);
    void HandleThen(Endpoint endpoint, const ServiceRequest& request,
                    std::function<void(ServiceAnswer)> answer);

    // True when the store answers a trivial query.
    bool Healthy();
    const ServiceCounters& Counters() const { return *counters_; }

private:
    struct Session {
        int64_t playerId = 0;
    };
    ServiceAnswer Dispatch(Endpoint endpoint, const ServiceRequest& request);
    ServiceAnswer Login(std::string_view body);
    // Checks the token and the URL checksum; on failure `refusal` holds the answer.
    std::optional<Session> Authenticate(const ServiceRequest& request, ServiceAnswer& refusal);
    std::variant<ServiceAnswer, PendingUpload> CheckUpload(const ServiceRequest& request, bool edit);
    ServiceAnswer StoreUpload(const PendingUpload& upload);
    ServiceAnswer Delete(const ServiceRequest& request);
    ServiceAnswer MyList(const ServiceRequest& request);
    ServiceAnswer List(std::string_view body);
    // The level and counter a count request names, or the answer refusing it.
    struct PendingCount {
        int64_t levelId = 0;
        LevelCounter counter = LevelCounter::Challenge;
    };
    std::variant<ServiceAnswer, PendingCount> CheckCount(Endpoint endpoint, std::string_view body);
    static ServiceAnswer Counted(bool found, std::exception_ptr failure, ServiceCounters& counters);
    ServiceAnswer Moderate(Endpoint endpoint, std::string_view body);
    // After a write that can change what a list shows.
    ServiceAnswer Changed(ServiceAnswer answer);

    LevelStore& store_;
    ServicePolicy policy_;
    ServiceClock clock_;
    ListCache lists_;
    // Shared with the counts still on their way to the disk, which may outlive the service.
    std::shared_ptr<ServiceCounters> counters_ = std::make_shared<ServiceCounters>();
};

}  // namespace vorbel::server
