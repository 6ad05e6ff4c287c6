/*
 * Collects the tunables as static members of one struct, so they are read without an instance.
 * Nearly all are fixed when the program is built; IsDebug and ShareUrl are the two that can be
 * assigned while it runs, and being inline they have one value across the whole program. The two
 * weighted tables are checked at the end by summing their weights at compile time.
 */
#pragma once
// Gameplay and economy tunables: reward amounts, multiplier tables, costs, colours and
// the names of the game's own events.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace vorbel {

// One row of a weighted table: an integer from min to max (both included), drawn with
// weight out of 100.
struct PossibilityRow {
    int32_t min = 0;
    int32_t max = 0;
    int32_t weight = 0;
};

// Accepts any range of PossibilityRow, so tables of different lengths share it; being constexpr,
// it can run inside the static_asserts below.
constexpr int32_t TotalWeight(const auto& table) {
    int32_t sum = 0;
    for (const PossibilityRow& row : table) sum += row.weight;
    return sum;
}

struct Constant {
    static constexpr int32_t RandomUnlockDiamonds = 300;
    static constexpr int32_t WatchAdsDiamonds = 70;
    // 24 * 60 * 60. The game clock counts milliseconds, so multiply by 1000 before comparing with
    // it.
    static constexpr int32_t DayInSeconds = 86400;
    static constexpr int32_t WatchAdsClaimMulti = 10;
    static constexpr int32_t PassRewardDiamonds = 5;
    static constexpr int32_t DefaultUserDiamonds = 50;  // not used for new profiles: they start at 0
    static constexpr int32_t ItemCostDiamonds = 20;
    static constexpr int32_t SectionScore1 = 10;
    static constexpr int32_t SectionScore2 = 10;
    static constexpr int32_t SectionScore3 = 10;
    static constexpr int32_t Item2X = 1;
    static constexpr int32_t ItemY = 3;
    static constexpr int32_t ItemMagnet = 2;
    static constexpr int32_t Stage1Count = 20;
    static constexpr int32_t Stage2Count = 20;
    static constexpr int32_t Stage3Count = 20;

    static inline const std::string LevelUpdate = "LevelUpdate";
    static inline const std::string PlayerTriggerBox = "PlayerTriggerBox";
    static inline const std::string PlayerTriggerItem = "PlayerTriggerItem";
    static inline const std::string UpdateSkin = "UpdateSkin";
    static inline const std::string UpdateEggSkin = "UpdateEggSkin";
    static inline const std::string UpdateDiamonds = "UpdateDiamonds";
    static inline const std::string UpdateItem = "UpdateItem";
    static inline const std::string OpenKeyBox = "OpenKeyBox";
    static inline const std::string UpdateDarkMode = "UpdateDarkMode";

    // The rows join without gap or overlap. Added up from the top, the weights reach 5, 25, 60,
    // 80, 95 and 100, so 51 to 60 is the likeliest band at 35 in 100.
    static constexpr std::array<PossibilityRow, 6> MultiDiamondsPossibility{{
        {30, 40, 5},
        {41, 50, 20},
        {51, 60, 35},
        {61, 70, 20},
        {71, 80, 15},
        {81, 100, 5},
    }};
    static constexpr std::array<PossibilityRow, 5> MultiClaimPossibility{{
        {5, 7, 10},
        {8, 10, 20},
        {11, 13, 35},
        {14, 16, 25},
        {17, 20, 10},
    }};
    // The lowest min and highest max of MultiClaimPossibility, and below it those of
    // MultiDiamondsPossibility; change a table's ends and its range together.
    static constexpr std::array<int32_t, 2> MultiClaimRange{5, 20};
    static constexpr std::array<int32_t, 2> MultiDiamondsRange{30, 100};
    static constexpr std::array<int32_t, 3> MultiClaimIndex{5, 3, 2};  // centre, middle, outer
    static constexpr int32_t LevelRewards = 20;
    static constexpr int32_t SkipDiamonds = 200;
    static inline bool IsDebug = false;

    static constexpr engine::Color DefaultWallColor = engine::Color::Bytes(77, 112, 250);
    static constexpr engine::Color DarkColor = engine::Color::Bytes(244, 244, 244);
    static constexpr engine::Color DarkDotColor = engine::Color::Bytes(240, 233, 255);
    static constexpr engine::Color DotColor = engine::Color::Bytes(61, 43, 99);

    // Deployment setting: the game's share page.
    static inline std::string ShareUrl = "https://vorbel.example.org/share";
};

// Raising one weight means lowering another by as much, or the build stops here.
static_assert(TotalWeight(Constant::MultiDiamondsPossibility) == 100);
static_assert(TotalWeight(Constant::MultiClaimPossibility) == 100);

}  // namespace vorbel
