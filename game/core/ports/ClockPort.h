#pragma once
// The game's wall clock: local time in milliseconds since 1970-01-01 00:00. Profile
// dates, skin expiry, ad intervals and the daily bonus read it. Not installed, it is
// the system's local clock.
#include <cstdint>

#include "game/core/Service.h"

namespace vorbel {

class ClockPort {
public:
    virtual ~ClockPort() = default;
    virtual int64_t NowMs() = 0;

    // The system's local wall clock.
    static ClockPort& NotAvailable();
};

inline ClockPort& Clock() {
    return Service<ClockPort>::Get();
}

}  // namespace vorbel
