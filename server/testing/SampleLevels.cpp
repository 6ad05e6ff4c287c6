/*
 * Builds random but repeatable level content: one generator, seeded by the caller, drives every
 * varied field, so adding or reordering a draw changes all the content that follows.
 */
#include "server/testing/SampleLevels.h"

#include <random>

#include "game/level/LevelContentJson.h"

namespace vorbel::server::testkit {

std::string SampleLevelContent(int placedElements, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> coordinate(-400.0f, 400.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    StorageData data;
    ElementData start;
    start.pos = {0.0f, -600.0f};
    data.elements.push_back(start);
    for (int i = 0; i < placedElements; ++i) {
        ElementData e;
        e.id = 1 + static_cast<int32_t>(rng() % 20);
        e.pos = {RoundToHundredths(coordinate(rng)), RoundToHundredths(coordinate(rng))};
        e.rotation = angle(rng);
        // Only the height varies, from 0.5 (draw 0) to 2.48 (draw 99, 0.5 + 1.98).
        e.scale = {1.0f, RoundToHundredths(0.5f + static_cast<float>(rng() % 100) / 50.0f)};
        e.size = ContentPair{100.0f, 40.0f};
        e.gravity = (rng() & 1) != 0;
        data.elements.push_back(e);
    }
    std::vector<PointConfig> hints;
    // The line begins at the start element, (0, -600), and ends at (297, 93).
    for (int i = 0; i < 100; ++i) hints.push_back({i * 3, -600 + i * 7});
    SetHintLine(data, hints);
    return WriteLevelContent(data);
}

}  // namespace vorbel::server::testkit
