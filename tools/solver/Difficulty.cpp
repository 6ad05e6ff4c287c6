#include "Difficulty.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Solver.h"

namespace vorbel::solver {

double Difficulty::Score() const {
    if (drags <= 0) return 0;
    return -std::log2(static_cast<double>(std::max(wins, 1)) / drags);
}

Difficulty MeasureDifficulty(ShotRunner& runner, Drag hint, const DifficultyOptions& options) {
    const int limit = runner.lineLen();
    const SolveOptions allowed;  // where the solver lets a release point lie
    std::vector<Drag> grid;
    for (Drag d : StageDrags(options.grid, limit))
        if (ReleaseClear(d, runner.mark(), allowed)) grid.push_back(d);

    std::map<std::pair<int32_t, int32_t>, bool> won;
    Difficulty out;
    out.drags = static_cast<int>(grid.size());
    for (const ShotOutcome& o : runner.Run(grid, options.threads)) {
        won[{o.drag.x, o.drag.y}] = o.win;
        out.wins += o.win ? 1 : 0;
    }

    // Grow the square around the hint ring by ring until a drag in it loses; drags off
    // the grid (too short to be on it, or released where the solver would not) are
    // played too, as a player may well make them.
    auto wins = [&](Drag d) {
        auto it = won.find({d.x, d.y});
        if (it != won.end()) return it->second;
        return won[{d.x, d.y}] = runner.Run({d}, 1).front().win;
    };
    if (!WithinLimit(hint, limit) || !wins(hint)) return out;
    out.radius = 0;
    for (int r = 1; r <= options.maxRadius; ++r) {
        std::vector<Drag> ring, fresh;
        for (Drag d : Neighbours(hint, r, limit))
            if (std::max(std::abs(d.x - hint.x), std::abs(d.y - hint.y)) == r) ring.push_back(d);
        for (Drag d : ring)
            if (!won.count({d.x, d.y})) fresh.push_back(d);
        for (const ShotOutcome& o : runner.Run(fresh, options.threads)) won[{o.drag.x, o.drag.y}] = o.win;
        if (!std::all_of(ring.begin(), ring.end(), wins)) return out;
        out.radius = r;
    }
    out.capped = true;
    return out;
}

}  // namespace vorbel::solver
