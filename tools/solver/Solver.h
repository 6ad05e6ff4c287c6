#pragma once
// Finds a winning drag for a level: coarse-to-fine stages of whole-unit drags, and among
// the winners the one whose neighbours within +-2 units win too, so a player who follows
// the hint has some margin. Then records that shot's path as the level's hint line.
#include <cstdint>
#include <optional>
#include <vector>

#include "DragGrid.h"
#include "ShotRunner.h"
#include "game/level/LevelContent.h"

namespace vorbel::solver {

struct SolveOptions {
    int threads = 1;
    std::vector<GridStage> stages = DefaultStages();
    int marginRadius = 2;  // neighbours within +-this many units on each axis
    int maxRated = 40;     // winners per stage whose neighbours are played
    // Where a chosen release point may lie (play-area units): not in the side walls (30
    // units thick, so the ball would start pushed out of a wall) and not below the play
    // area.
    float releaseMaxAbsX = 300;
    float releaseMinY = -500;
};

struct Solution {
    Drag drag;
    int margin = 0;      // neighbours that win too
    int neighbours = 0;  // neighbours within the drag limit
    float flightSeconds = 0;
    std::vector<PointConfig> hintLines;  // release point first, then the recorded path
};

struct SolveReport {
    std::optional<Solution> solution;  // none: unsolvable
    int64_t shots = 0;
    int64_t frames = 0;
    double seconds = 0;  // wall time
};

SolveReport Solve(ShotRunner& runner, const SolveOptions& options);

// Whether the release point of `drag` from `mark` lies where the options allow one.
bool ReleaseClear(Drag drag, Drag mark, const SolveOptions& options);

}  // namespace vorbel::solver
