#pragma once
// The two small records a level's hint line is made of, shared by the level content,
// the configuration tables and the play loop.
#include <cstdint>
#include <vector>

namespace vorbel {

// One dot of a hint line or recorded flight path, in whole level units.
struct PointConfig {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const PointConfig&) const = default;
};

// One built-in level: its number and the hint line that solves it.
struct LevelConfig {
    int32_t id = 0;
    std::vector<PointConfig> hintLines;
    bool operator==(const LevelConfig&) const = default;
};

}  // namespace vorbel
