#pragma once
// Records of a player-made level's content, the JSON text that the editor writes,
// the level server stores and the generator builds levels from.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/core/LevelRecords.h"

namespace vorbel {

// Direction in which a moving element first travels. Content may hold other values;
// an element with one of those does not travel.
enum class Direction : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

// Motion parameters of an element while it is edited; copied into ElementData.
struct ElementParam {
    float rotationSpeed = 0;
    Direction moveDirection = Direction::Left;
    float moveDistance = 0;
    float moveSpeed = 0;
    bool operator==(const ElementParam&) const = default;
};

using ContentPair = std::array<float, 2>;

// One placed thing. Entry 0 of a level is always the start player.
struct ElementData {
    int32_t id = 0;
    ContentPair pos{0, 0};
    float rotation = 0;
    ContentPair scale{1, 1};
    std::optional<ContentPair> size;  // none for the start player
    float rotationSpeed = 0;
    Direction moveDirection = Direction::Left;
    float moveDistance = 0;
    float moveSpeed = 0;
    bool gravity = false;
    bool operator==(const ElementData&) const = default;
};

// The root record of level content.
struct StorageData {
    std::vector<ElementData> elements;
    std::optional<std::vector<PointConfig>> hints;  // none is written as null
    bool operator==(const StorageData&) const = default;
};

inline constexpr size_t kStartPlayerIndex = 0;
// A level needs the start player and at least one placed element.
inline constexpr size_t kMinLevelElements = 2;
// The hint line keeps the first this-many recorded points.
inline constexpr size_t kMaxHintPoints = 100;

// Bounds of what the reader accepts; beyond them content is hostile, not a level.
inline constexpr size_t kMaxContentTextBytes = 1 << 20;
inline constexpr size_t kMaxContentElements = 256;
inline constexpr size_t kMaxContentHintPoints = 1000;
inline constexpr double kMaxContentMagnitude = 1e6;

// Rounds to 2 decimal places in double precision, ties to the even neighbour.
float RoundToHundredths(float value);

// Sets the hint line from recorded points, keeping the first kMaxHintPoints.
void SetHintLine(StorageData& data, std::span<const PointConfig> recorded);

}  // namespace vorbel
