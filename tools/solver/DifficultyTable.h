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

std::string WriteDifficultyTable(const std::vector<DifficultyRow>& rows);
// The rows of a table WriteDifficultyTable wrote; lines that are not rows are skipped.
std::vector<DifficultyRow> ReadDifficultyTable(const std::string& text);

// Each block's average score, the first block first (a last, shorter block too).
std::vector<double> BlockAverages(const std::vector<DifficultyRow>& rows);
// Where the curve breaks its rules, one sentence each; none when it keeps them.
std::vector<std::string> CurveFaults(const std::vector<DifficultyRow>& rows);

}  // namespace vorbel::solver
