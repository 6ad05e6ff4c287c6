/*
 * Translates two enums to and from their text names. Each enum has one constant table that is
 * scanned in both directions, so a pair is written only once. A value without an entry gives an
 * empty view, and an unknown name gives nullopt.
 */
#include "game/core/ItemType.h"

#include <array>
#include <utility>

namespace vorbel {

namespace {

// The size must match the number of rows: an extra row does not compile, and a missing one leaves
// a default entry with an empty name, which a lookup of "" would then find.
constexpr std::array<std::pair<ItemType, std::string_view>, 21> kItemNames{{
    {ItemType::NONE, "NONE"},
    {ItemType::DIAMOND, "DIAMOND"},
    {ItemType::SKIN, "SKIN"},
    {ItemType::EGG_SKIN, "EGG_SKIN"},
    {ItemType::WALL_SKIN, "WALL_SKIN"},
    {ItemType::COINS, "COINS"},
    {ItemType::BUF, "BUF"},
    {ItemType::BOX, "BOX"},
    {ItemType::EGG_AND_WALL_SKIN, "EGG_AND_WALL_SKIN"},
    {ItemType::SPLIT, "SPLIT"},
    {ItemType::NEW, "NEW"},
    {ItemType::BOMB, "BOMB"},
    {ItemType::PULL, "PULL"},
    {ItemType::BG, "BG"},
    {ItemType::OBSTACLE, "OBSTACLE"},
    {ItemType::ENERGY, "ENERGY"},
    {ItemType::SKIN_AND_EGG_SKIN, "SKIN_AND_EGG_SKIN"},
    {ItemType::HINT, "HINT"},
    {ItemType::REMEMBER, "REMEMBER"},
    {ItemType::MAGNET, "MAGNET"},
    {ItemType::SHIELD, "SHIELD"},
}};

// Num has a row like the others, so it can be looked up by name too.
constexpr std::array<std::pair<ABTestType, std::string_view>, 16> kABNames{{
    {ABTestType::AdsInterval, "AdsInterval"},
    {ABTestType::AdsStrategry, "AdsStrategry"},
    {ABTestType::PositionMemoryTips, "PositionMemoryTips"},
    {ABTestType::Levels, "Levels"},
    {ABTestType::FreeSkin, "FreeSkin"},
    {ABTestType::Data, "Data"},
    {ABTestType::NewLevels, "NewLevels"},
    {ABTestType::AdsInterval2, "AdsInterval2"},
    {ABTestType::NewLevels2, "NewLevels2"},
    {ABTestType::UnlockChallenge, "UnlockChallenge"},
    {ABTestType::AdsInterval3, "AdsInterval3"},
    {ABTestType::UnlockChallenge2, "UnlockChallenge2"},
    {ABTestType::AimLine, "AimLine"},
    {ABTestType::HintLine, "HintLine"},
    {ABTestType::DailyBonus, "DailyBonus"},
    {ABTestType::Num, "Num"},
}};

}  // namespace

// The returned view points into a string literal, so it stays valid for the whole run.
std::string_view ItemTypeName(ItemType t) {
    for (const auto& [v, n] : kItemNames)
        if (v == t) return n;
    return {};
}

// The match is exact, including case: "COINS" gives ItemType::COINS, "coins" gives nullopt.
std::optional<ItemType> ItemTypeFromName(std::string_view name) {
    for (const auto& [v, n] : kItemNames)
        if (n == name) return v;
    return std::nullopt;
}

std::string_view ABTestTypeName(ABTestType t) {
    for (const auto& [v, n] : kABNames)
        if (v == t) return n;
    return {};
}

std::optional<ABTestType> ABTestTypeFromName(std::string_view name) {
    for (const auto& [v, n] : kABNames)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace vorbel
