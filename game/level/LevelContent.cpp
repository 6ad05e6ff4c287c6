/*
 * Rounds values to two decimals and stores a recorded path, cut to a maximum length, as hints.
 */
#include "game/level/LevelContent.h"

#include <algorithm>
#include <cmath>

namespace vorbel {

// For example, 0.125 scales to the tie 12.5, which goes to the even 12 and gives 0.12.
float RoundToHundredths(float value) {
    // nearbyint uses the default rounding mode, round-half-to-even.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

// Replaces earlier hints; an empty recording stores an empty list, not an absent one.
void SetHintLine(StorageData& data, std::span<const PointConfig> recorded) {
    const size_t count = std::min(recorded.size(), kMaxHintPoints);
    data.hints.emplace(recorded.begin(), recorded.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace vorbel
