#include "DifficultyTable.h"

#include <cstdio>
#include <sstream>

namespace vorbel::solver {

namespace {

bool Hard(const DifficultyRow& row, double blockAverage) {
    return row.difficulty.Score() > blockAverage;
}

}  // namespace

std::string WriteDifficultyTable(const std::vector<DifficultyRow>& rows) {
    std::string out =
        "# Level difficulty\n\n"
        "Written by `vorbel solve --all --difficulty --write assets/levels/difficulty.md`; do not edit.\n"
        "*Winning* counts the drags of the solver's search grid (directions every 2 degrees, lengths\n"
        "every 4 units, released where the solver allows) that win; *score* is -log2 of that share,\n"
        "the bits of aim a win takes (one more, half the winning drags); *radius* says how far a\n"
        "player may stray from the hint drag: every drag within that many units on each axis wins\n"
        "(`8+`: at least 8). From level 61 on, each block of ten levels scores higher on average\n"
        "than the block before, no two levels in a row within a block score above its average, and\n"
        "every hint has a radius of at least 2.\n\n"
        "| Level | Hint drag | Winning | Share | Score | Radius |\n"
        "|---:|---:|---:|---:|---:|---:|\n";
    char line[160];
    for (const DifficultyRow& r : rows) {
        const Difficulty& d = r.difficulty;
        std::snprintf(line, sizeof(line), "| %d | %d,%d | %d / %d | %.2f %% | %.2f | %d%s |\n", r.level,
                      r.hint.x, r.hint.y, d.wins, d.drags, 100 * d.Share(), d.Score(), d.radius,
                      d.capped ? "+" : "");
        out += line;
    }
    out += "\n| Levels | Average score |\n|---|---:|\n";
    const std::vector<double> averages = BlockAverages(rows);
    for (size_t b = 0; b < averages.size(); ++b) {
        const size_t first = b * kCurveBlock, last = std::min(rows.size(), first + kCurveBlock) - 1;
        std::snprintf(line, sizeof(line), "| %d-%d | %.2f |\n", rows[first].level, rows[last].level,
                      averages[b]);
        out += line;
    }
    return out;
}

std::vector<DifficultyRow> ReadDifficultyTable(const std::string& text) {
    std::vector<DifficultyRow> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        DifficultyRow r;
        double share = 0, score = 0;
        char plus = 0;
        const int n = std::sscanf(line.c_str(), "| %d | %d,%d | %d / %d | %lf %% | %lf | %d%c", &r.level,
                                  &r.hint.x, &r.hint.y, &r.difficulty.wins, &r.difficulty.drags, &share,
                                  &score, &r.difficulty.radius, &plus);
        if (n < 8) continue;
        r.difficulty.capped = n == 9 && plus == '+';
        rows.push_back(r);
    }
    return rows;
}

std::vector<double> BlockAverages(const std::vector<DifficultyRow>& rows) {
    std::vector<double> averages;
    for (size_t first = 0; first < rows.size(); first += kCurveBlock) {
        const size_t end = std::min(rows.size(), first + kCurveBlock);
        double sum = 0;
        for (size_t i = first; i < end; ++i) sum += rows[i].difficulty.Score();
        averages.push_back(sum / static_cast<double>(end - first));
    }
    return averages;
}

std::vector<std::string> CurveFaults(const std::vector<DifficultyRow>& rows) {
    std::vector<std::string> faults;
    const std::vector<double> averages = BlockAverages(rows);
    char why[200];
    for (size_t b = 0; b < averages.size(); ++b) {
        const size_t first = b * kCurveBlock, end = std::min(rows.size(), first + kCurveBlock);
        if (rows[first].level < kCurveFirstLevel) continue;
        for (size_t i = first; i < end; ++i)
            if (rows[i].difficulty.radius < kCurveMinRadius) {
                std::snprintf(why, sizeof(why),
                              "level %d: only drags within %d units of its hint all win (%d wanted)",
                              rows[i].level, rows[i].difficulty.radius, kCurveMinRadius);
                faults.push_back(why);
            }
        if (b > 0 && averages[b] <= averages[b - 1]) {
            std::snprintf(why, sizeof(why),
                          "levels %d-%d average %.2f, no harder than the block before (%.2f)",
                          rows[first].level, rows[end - 1].level, averages[b], averages[b - 1]);
            faults.push_back(why);
        }
        for (size_t i = first; i + 1 < end; ++i)
            if (Hard(rows[i], averages[b]) && Hard(rows[i + 1], averages[b])) {
                std::snprintf(why, sizeof(why),
                              "levels %d and %d are both harder than their block's average %.2f (%.2f, %.2f)",
                              rows[i].level, rows[i + 1].level, averages[b], rows[i].difficulty.Score(),
                              rows[i + 1].difficulty.Score());
                faults.push_back(why);
            }
    }
    return faults;
}

}  // namespace vorbel::solver
