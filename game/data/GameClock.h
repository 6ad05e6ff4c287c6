#pragma once
// The game clock: local wall-clock milliseconds since 1970-01-01 00:00. Profile dates,
// skin expiry and the daily bonus read it here so tests can set the time.
#include <cstdint>
#include <functional>

namespace vorbel::GameClock {

int64_t NowMs();
// Replaces the time source (tests); an empty function restores the wall clock.
void SetSource(std::function<int64_t()> source);
// Moves the clock by ms from now on, whatever the source (scripts skip a day ahead).
void AddOffsetMs(int64_t ms);
int64_t OffsetMs();

}  // namespace vorbel::GameClock

namespace vorbel::GameClock {
// Day number of a game-clock time: floor(ts / 86,400,000), divided in single precision
// as the day counters have always been (a day may turn up to a minute early or late).
int32_t DayByTs(int64_t ts);
}  // namespace vorbel::GameClock
