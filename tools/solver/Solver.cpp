/*
 * Looks for a winning drag that still wins when the aim is slightly off. Each stage plays its
 * grid, picks winners, plays the drags around them and keeps the best rated one, stopping early
 * once the margin is wide enough. Outcomes and search order are kept across stages, so no drag is
 * played twice in the search. The chosen drag is then replayed as a full attempt, which supplies
 * the reported path and flight time.
 */
#include "Solver.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

namespace vorbel::solver {

namespace {

using Key = std::pair<int32_t, int32_t>;
Key KeyOf(Drag d) {
    return {d.x, d.y};
}

struct Rated {
    ShotOutcome shot;
    size_t order = 0;  // position in the search, for a stable tie-break
    // Winning drags among the neighbours counted below.
    int margin = 0;
    int neighbours = 0;
};

// More winning neighbours (as a share) first, then the shorter flight, then search order.
bool Better(const Rated& a, const Rated& b) {
    // Cross-multiplying compares margin/neighbours without rounding: 6 of 8 against 5 of 6 gives
    // 36 < 40, so the second is better. Near the drag limit a drag has fewer neighbours, so raw
    // counts would not compare fairly.
    int64_t lhs = static_cast<int64_t>(a.margin) * b.neighbours,
            rhs = static_cast<int64_t>(b.margin) * a.neighbours;
    if (lhs != rhs) return lhs > rhs;
    if (a.neighbours != b.neighbours) return a.neighbours > b.neighbours;
    if (a.shot.flightSeconds != b.shot.flightSeconds) return a.shot.flightSeconds < b.shot.flightSeconds;
    return a.order < b.order;
}

}  // namespace

// Tests the absolute release point, mark plus drag; the bounds themselves are allowed.
bool ReleaseClear(Drag drag, Drag mark, const SolveOptions& options) {
    const float x = static_cast<float>(mark.x + drag.x), y = static_cast<float>(mark.y + drag.y);
    return x >= -options.releaseMaxAbsX && x <= options.releaseMaxAbsX && y >= options.releaseMinY;
}

SolveReport Solve(ShotRunner& runner, const SolveOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    // The runner's counters span its whole life, so the report subtracts these starting values.
    const int64_t shots0 = runner.shots(), frames0 = runner.frames();
    const int limit = runner.lineLen();
    std::map<Key, ShotOutcome> played;
    std::map<Key, size_t> order;
    auto playAll = [&](const std::vector<Drag>& wanted) {
        std::vector<Drag> fresh;
        // The emplace fails for a drag repeated within this list, which `played` cannot catch yet.
        for (Drag d : wanted)
            if (!played.count(KeyOf(d)) && order.emplace(KeyOf(d), order.size()).second) fresh.push_back(d);
        for (const ShotOutcome& o : runner.Run(fresh, options.threads)) played[KeyOf(o.drag)] = o;
    };

    auto releaseClear = [&](Drag d) { return ReleaseClear(d, runner.mark(), options); };
    std::optional<Rated> best;
    std::map<Key, bool> rated;
    for (const GridStage& stage : options.stages) {
        std::vector<Drag> stageDrags;
        for (Drag d : StageDrags(stage, limit))
            if (releaseClear(d)) stageDrags.push_back(d);
        playAll(stageDrags);
        // Pointers into `played` stay valid while playAll inserts more, because map nodes do not
        // move.
        std::vector<const ShotOutcome*> winners;
        // Neighbours are played without the release test, so it is repeated here; winners left
        // unrated earlier get another chance.
        for (const auto& [key, o] : played)
            if (o.win && o.encodable && releaseClear(o.drag) && !rated.count(key)) winners.push_back(&o);
        std::sort(winners.begin(), winners.end(), [&](const ShotOutcome* a, const ShotOutcome* b) {
            return order[KeyOf(a->drag)] < order[KeyOf(b->drag)];
        });
        // Rate an even spread of the winners, so one wide winning region does not crowd
        // out another.
        std::vector<const ShotOutcome*> chosen;
        size_t take = std::min(winners.size(), static_cast<size_t>(std::max(1, options.maxRated)));
        // With 10 winners and 4 to take, this picks indices 0, 2, 5 and 7.
        for (size_t i = 0; i < take; ++i) chosen.push_back(winners[i * winners.size() / take]);
        std::vector<Drag> around;
        for (const ShotOutcome* w : chosen)
            for (Drag d : Neighbours(w->drag, options.marginRadius, limit)) around.push_back(d);
        playAll(around);
        for (const ShotOutcome* w : chosen) {
            Rated r{*w, order[KeyOf(w->drag)], 0, 0};
            for (Drag d : Neighbours(w->drag, options.marginRadius, limit)) {
                ++r.neighbours;
                // playAll(around) has already stored every one of these, so the lookup never
                // inserts a default loss.
                if (played[KeyOf(d)].win) ++r.margin;
            }
            rated[KeyOf(w->drag)] = true;
            if (!best || Better(r, *best)) best = r;
        }
        // Three winning neighbours in four is margin enough to skip the costlier stages.
        if (best && 4 * best->margin >= 3 * best->neighbours) break;
    }

    SolveReport report;
    if (best) {
        // The hint comes from a full attempt in this process, exactly as play runs it.
        auto full = runner.Play(best->shot.drag);
        const PointConfig release{runner.mark().x + best->shot.drag.x, runner.mark().y + best->shot.drag.y};
        // If the replay does not win or its path starts elsewhere, the solution stays empty; the
        // next best drag is not tried.
        if (full && full->result == "win" && !full->path.empty() && full->path.front() == release) {
            Solution s;
            s.drag = best->shot.drag;
            s.margin = best->margin;
            s.neighbours = best->neighbours;
            s.flightSeconds = full->flightSeconds;
            s.hintLines = full->path;
            report.solution = std::move(s);
        }
    }
    report.shots = runner.shots() - shots0;
    report.frames = runner.frames() - frames0;
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

}  // namespace vorbel::solver
