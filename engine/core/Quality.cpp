/*
 * Keeps the level in one process-wide variable that starts at the highest preset and is clamped on
 * every set.
 */
#include "engine/core/Quality.h"

#include <algorithm>

namespace engine {

namespace {
int gLevel = QualitySettings::kHighest;
}  // namespace

int QualitySettings::GetQualityLevel() {
    return gLevel;
}

void QualitySettings::SetQualityLevel(int level) {
    gLevel = std::clamp(level, kLowest, kHighest);
}

}  // namespace engine
