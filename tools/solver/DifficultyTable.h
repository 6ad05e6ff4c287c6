#pragma once
// The table of every built-in level's difficulty (a Markdown file that `vorbel solve --all
// --difficulty --write FILE` writes and the level test reads back), and the rules its
// curve keeps: blocks of ten levels, each harder on average than the one before, and
// within a block an easier level after each hard one.
#include <string>
#include <vector>

#include "Difficulty.h"

namespace vorbel::solver {

struct DifficultyRow {
    int level = 0;
    Drag hint;
    Difficulty difficulty;
};

constexpr int kCurveBlock = 10;
// The first level made on the measured curve. The levels before it came first, in teaching
// order; their blocks are measured and listed, and the first curve block must be harder
// than the block before it, but they are not held to the rules among themselves.
constexpr int kCurveFirstLevel = 61;
// The least radius a hint of a level on the curve has: a drag a few units off still wins.
constexpr int kCurveMinRadius = 2;

std::string WriteDifficultyTable(const std::vector<DifficultyRow>& rows);
// The rows of a table WriteDifficultyTable wrote; lines that are not rows are skipped.
std::vector<DifficultyRow> ReadDifficultyTable(const std::string& text);

// Each block's average score, the first block first (a last, shorter block too).
std::vector<double> BlockAverages(const std::vector<DifficultyRow>& rows);
// Where the levels from kCurveFirstLevel on break the curve's rules (rows in level order
// from level 1), one sentence each; none when they keep them.
std::vector<std::string> CurveFaults(const std::vector<DifficultyRow>& rows);

}  // namespace vorbel::solver
