#pragma once
// The game clock: local wall-clock milliseconds since 1970-01-01 00:00, read from the
// clock port (tests install a fake clock there).
#include <cstdint>

namespace vorbel::GameClock {

int64_t NowMs();
// Day number of a game-clock time: floor(ts / 86,400,000), divided in single precision
// as the day counters have always been (a day may turn up to a minute early or late).
int32_t DayByTs(int64_t ts);

}  // namespace vorbel::GameClock
