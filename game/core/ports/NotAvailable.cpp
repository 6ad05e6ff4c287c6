// What each port answers while nothing implements it.
#include "game/core/ports/NotAvailable.h"

#include <chrono>
#include <ctime>

#include "game/core/ports/ClockPort.h"

namespace vorbel {

namespace {

// Has no state: each call reads the system clock and the time zone afresh.
class LocalClock final : public ClockPort {
public:
    int64_t NowMs() override {
        using namespace std::chrono;
        const auto now = system_clock::now();
        const std::time_t secs = system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&secs, &local);
        const int64_t utcMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
        // tm_gmtoff is the local offset in seconds east of UTC, daylight saving included. At UTC+2
        // it is 7200, so 7,200,000 ms are added. The sum reads as local wall time and can jump
        // when the offset changes, so it is no UTC timestamp.
        return utcMs + static_cast<int64_t>(local.tm_gmtoff) * 1000;
    }
};
}  // namespace

ClockPort& ClockPort::NotAvailable() {
    // Built on the first call and kept until the program exits, so the returned reference can be
    // held. The functions below do the same for their ports.
    static LocalClock clock;
    return clock;
}
HostPort& HostPort::NotAvailable() {
    static NoHost host;
    return host;
}
AnalyticsPort& AnalyticsPort::NotAvailable() {
    static NoAnalytics analytics;
    return analytics;
}
RemoteConfigPort& RemoteConfigPort::NotAvailable() {
    static NoRemoteConfig config;
    return config;
}
AdsPort& AdsPort::NotAvailable() {
    static NoAds ads;
    return ads;
}
DialogPort& DialogPort::NotAvailable() {
    static NoDialogs dialogs;
    return dialogs;
}
ProfilePort& ProfilePort::NotAvailable() {
    static NewPlayerProfile profile;
    return profile;
}
ChallengePort& ChallengePort::NotAvailable() {
    static NoChallenges challenges;
    return challenges;
}
LevelServicePort& LevelServicePort::NotAvailable() {
    static NoLevelService service;
    return service;
}
ProgressionPort& ProgressionPort::NotAvailable() {
    static NoProgression progression;
    return progression;
}

}  // namespace vorbel
