/*
 * Adds a running offset to either the injected source or the local wall clock; source and offset
 * are independent, so replacing the source keeps the offset.
 */
#include "game/data/GameClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace vorbel::GameClock {

namespace {

std::function<int64_t()>& Source() {
    static std::function<int64_t()> source;
    return source;
}

int64_t& Offset() {
    static int64_t offset = 0;
    return offset;
}

// Shifts UTC by the zone's current offset, daylight saving included: at UTC+2 tm_gmtoff is 7200,
// which adds 7,200,000 ms.
int64_t LocalWallClockMs() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    const int64_t utcMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
    return utcMs + static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

}  // namespace

void AddOffsetMs(int64_t ms) {
    Offset() += ms;
}

int64_t OffsetMs() {
    return Offset();
}

int64_t NowMs() {
    const auto& source = Source();
    return (source ? source() : LocalWallClockMs()) + Offset();
}

void SetSource(std::function<int64_t()> source) {
    Source() = std::move(source);
}

}  // namespace vorbel::GameClock

namespace vorbel::GameClock {
int32_t DayByTs(int64_t ts) {
    // floor, not truncation, so -1 ms falls on day -1.
    return static_cast<int32_t>(std::floor(static_cast<float>(ts) / 86400000.0f));
}
}  // namespace vorbel::GameClock
