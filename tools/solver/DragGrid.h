#pragma once
// The drags the solver tries: whole-unit offsets of the release point from the start
// mark, no longer than the drag limit, so that a hint line (whose first point is the
// truncated release point) encodes the drag exactly.
#include <cstdint>
#include <vector>

namespace vorbel::solver {

struct Drag {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Drag&) const = default;
};

// A search stage: directions every `angleStep` degrees, lengths from `minLength` to the
// limit every `lengthStep` units. A stage with angleStep 0 takes every whole-unit drag
// whose length lies in [minLength, limit].
struct GridStage {
    float angleStep = 5;
    int lengthStep = 10;
    int minLength = 35;
};

// The default coarse-to-fine stages.
const std::vector<GridStage>& DefaultStages();

// The drags of one stage, in a fixed order (by length, then by angle), without
// duplicates. Every drag satisfies x*x + y*y <= limit*limit.
std::vector<Drag> StageDrags(const GridStage& stage, int limit);

// The drags within +-radius units on each axis around `centre` (the centre excluded)
// that stay within the drag limit.
std::vector<Drag> Neighbours(Drag centre, int radius, int limit);

inline bool WithinLimit(Drag d, int limit) {
    return d.x * d.x + d.y * d.y <= limit * limit;
}

}  // namespace vorbel::solver
