#pragma once
// How hard a level is to win, measured with the solver's own shots: the share of the drags
// of a search grid (by default the solver's middle stage, directions every 2 degrees and
// lengths every 4 units, as a player varies aim and pull) that win where the solver allows
// a release, and how far a player may stray from the hint drag, as the radius of the
// largest square of whole-unit drags around it that all win.
#include <map>
#include <utility>

#include "DragGrid.h"
#include "ShotRunner.h"

namespace vorbel::solver {

struct Difficulty {
    int drags = 0;        // drags on the grid
    int wins = 0;         // of them, the winning ones
    int radius = -1;      // every drag within +-radius units of the hint wins; -1: the hint loses
    bool capped = false;  // the radius reached the largest one measured

    double Share() const { return drags > 0 ? static_cast<double>(wins) / drags : 0; }
    // Bits of aim a win takes: -log2 of the winning share (one more bit, half the
    // winning drags). A level no grid drag wins scores as one winning drag.
    double Score() const;
};

struct DifficultyOptions {
    int threads = 1;
    int maxRadius = 8;
    GridStage grid = DefaultStages()[1];  // ~3400 drags: a level measures in about a second
};

Difficulty MeasureDifficulty(ShotRunner& runner, Drag hint, const DifficultyOptions& options);

}  // namespace vorbel::solver
