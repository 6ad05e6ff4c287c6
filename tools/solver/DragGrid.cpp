/*
 * Turns a search stage into the ordered list of whole-unit drags to play, and lists the drags
 * around a given one. A stage is either sampled as lengths by directions, or taken whole when its
 * angle step is zero. Both ways end in the same filter, which drops repeats and drags over the
 * limit.
 */
#include "DragGrid.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace vorbel::solver {

const std::vector<GridStage>& DefaultStages() {
    static const std::vector<GridStage> stages = {
        {6, 10, 35},  // ~420 shots: finds the open levels
        {2, 4, 20},   // ~3400 shots: narrow gaps
        {0, 1, 10},   // every whole-unit drag: the last resort
    };
    return stages;
}

std::vector<Drag> StageDrags(const GridStage& stage, int limit) {
    std::vector<Drag> out;
    std::set<std::pair<int, int>> seen;
    auto add = [&](Drag d) {
        if (WithinLimit(d, limit) && seen.insert({d.x, d.y}).second) out.push_back(d);
    };
    if (stage.angleStep <= 0) {
        // Every whole-unit drag, ordered by length then angle like the sampled stages.
        std::vector<std::pair<std::pair<int, double>, Drag>> all;
        for (int y = -limit; y <= limit; ++y)
            for (int x = -limit; x <= limit; ++x) {
                int len2 = x * x + y * y;
                if (len2 > limit * limit || len2 < stage.minLength * stage.minLength) continue;
                all.push_back({{len2, std::atan2(y, x)}, Drag{x, y}});
            }
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& e : all) add(e.second);
        return out;
    }
    std::vector<int> lengths;
    // Counting down from the limit keeps the full length in the stage whatever the step is;
    // minLength itself may be passed over. With limit 100 and stage {6, 10, 35} the lengths are
    // 100 down to 40, so 7 lengths by 60 directions give 420 drags before duplicates go.
    for (int len = limit; len >= stage.minLength; len -= std::max(1, stage.lengthStep))
        lengths.push_back(len);
    std::reverse(lengths.begin(), lengths.end());
    int steps = static_cast<int>(std::lround(360.0 / stage.angleStep));
    for (int len : lengths)
        for (int i = 0; i < steps; ++i) {
            double a = i * stage.angleStep * std::numbers::pi / 180.0;
            Drag d{static_cast<int32_t>(std::lround(len * std::cos(a))),
                   static_cast<int32_t>(std::lround(len * std::sin(a)))};
            // Rounding may push a full-length drag just past the limit: pull it back in.
            while (!WithinLimit(d, limit)) {
                // Shortening the longer axis turns the drag least. At limit 100 and 12 degrees,
                // (98, 21) has squared length 10045, so x drops to 97 and 9850 fits.
                if (std::abs(d.x) >= std::abs(d.y))
                    d.x += d.x > 0 ? -1 : 1;
                else
                    d.y += d.y > 0 ? -1 : 1;
            }
            add(d);
        }
    return out;
}

std::vector<Drag> Neighbours(Drag centre, int radius, int limit) {
    std::vector<Drag> out;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx == 0 && dy == 0) continue;
            Drag d{centre.x + dx, centre.y + dy};
            if (WithinLimit(d, limit)) out.push_back(d);
        }
    return out;
}

}  // namespace vorbel::solver
