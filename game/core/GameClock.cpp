/*
 * Reads the time through the clock port and turns timestamps into day numbers.
 */
#include "game/core/GameClock.h"

#include <cmath>

#include "game/core/ports/ClockPort.h"

namespace vorbel::GameClock {

int64_t NowMs() {
    return Clock().NowMs();
}

int32_t DayByTs(int64_t ts) {
    // Floor puts times before 1970 on negative days: -1 gives day -1.
    return static_cast<int32_t>(std::floor(static_cast<float>(ts) / 86400000.0f));
}

}  // namespace vorbel::GameClock
