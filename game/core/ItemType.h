#pragma once
// Kinds of rewards, items and skins, and the keys of the player's A/B groups. In the
// stored profile both occur only as map keys, written by member name.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorbel {

enum class ItemType : int32_t {
    NONE = 0,
    DIAMOND = 1,
    SKIN = 2,       // ball skin
    EGG_SKIN = 3,   // wall theme: walls, springs, speed zones, thorns
    WALL_SKIN = 4,  // balloon look
    COINS = 5,
    BUF = 6,
    BOX = 7,
    EGG_AND_WALL_SKIN = 8,
    SPLIT = 9,
    NEW = 10,
    BOMB = 11,
    PULL = 12,
    BG = 13,
    OBSTACLE = 14,
    ENERGY = 15,
    SKIN_AND_EGG_SKIN = 16,
    HINT = 17,
    REMEMBER = 18,  // position memory
    MAGNET = 19,
    SHIELD = 20,
};

enum class ABTestType : int32_t {
    AdsInterval = 1,
    AdsStrategry = 2,
    PositionMemoryTips = 3,
    Levels = 4,
    FreeSkin = 5,
    Data = 6,
    NewLevels = 7,
    AdsInterval2 = 8,
    NewLevels2 = 10,
    UnlockChallenge = 11,
    AdsInterval3 = 12,
    UnlockChallenge2 = 13,
    AimLine = 14,
    HintLine = 15,
    DailyBonus = 16,
    Num = 2,  // same value as AdsStrategry
};

inline constexpr ItemType kConsumableItems[] = {ItemType::HINT, ItemType::REMEMBER, ItemType::MAGNET,
                                                ItemType::SHIELD};

constexpr bool IsSkinKind(ItemType t) {
    return t == ItemType::SKIN || t == ItemType::EGG_SKIN || t == ItemType::WALL_SKIN;
}
constexpr bool IsConsumableItem(ItemType t) {
    return t == ItemType::HINT || t == ItemType::REMEMBER || t == ItemType::MAGNET || t == ItemType::SHIELD;
}

// Member names; empty for a value outside the enumeration.
std::string_view ItemTypeName(ItemType t);
std::optional<ItemType> ItemTypeFromName(std::string_view name);
// A value shared by two members is written with the first declared ("AdsStrategry").
std::string_view ABTestTypeName(ABTestType t);
std::optional<ABTestType> ABTestTypeFromName(std::string_view name);

}  // namespace vorbel
