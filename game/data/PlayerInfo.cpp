#include "game/data/PlayerInfo.h"

#include "game/core/GameClock.h"

namespace vorbel {

PlayerInfo::PlayerInfo() : createDt(GameClock::NowMs()) {}

PlayerInfo PlayerInfo::CreateDefault() {
    PlayerInfo p;
    p.level = 1;
    p.diamonds = 0;
    p.interstitialAdCount = 0;
    p.rewardedAdCount = 0;
    p.createDt = GameClock::NowMs();
    for (ItemType item : kConsumableItems) p.itemMap[item] = 1;
    p.currentKeyCount = 0;
    p.keyCollectedMap.clear();
    p.randomSkinCount = 0;
    p.skinGuided = false;
    p.lastWheelTime = 0;
    p.allSkinMap = {{ItemType::SKIN, {{1, true}}},
                    {ItemType::EGG_SKIN, {{1, true}, {2, true}}},
                    {ItemType::WALL_SKIN, {{1, true}}}};
    p.currentSkinMap = {{ItemType::SKIN, 1}, {ItemType::EGG_SKIN, 1}, {ItemType::WALL_SKIN, 1}};
    p.skinTimeMap.clear();
    p.levelCountMap.clear();
    p.abTestGroup.clear();
    p.likedMap.clear();
    p.rated = false;
    p.playedChallengeList.clear();
    for (ItemType item : kConsumableItems) p.itemUseDict[item];
    return p;
}

void PlayerInfo::FixPlayer(PlayerInfo& p) {
    // The default skins are always owned, even where a stored entry said false.
    p.allSkinMap[ItemType::SKIN][1] = true;
    p.allSkinMap[ItemType::EGG_SKIN][1] = true;
    p.allSkinMap[ItemType::EGG_SKIN][2] = true;
    p.allSkinMap[ItemType::WALL_SKIN][1] = true;

    auto& current = p.currentSkinMap;
    if (!current.contains(ItemType::WALL_SKIN)) current[ItemType::WALL_SKIN] = 1;
    if (!current.contains(ItemType::EGG_SKIN) || current[ItemType::EGG_SKIN] == 0)
        current[ItemType::EGG_SKIN] = 1;
    if (!current.contains(ItemType::SKIN) || current[ItemType::SKIN] == 0) current[ItemType::SKIN] = 1;

    // An absent item-use table gets its four item maps; one with entries is left alone.
    if (p.itemUseDict.empty())
        for (ItemType item : kConsumableItems) p.itemUseDict[item];

    // Missing hints and position memories stay missing (they read as 0).
    if (!p.itemMap.contains(ItemType::MAGNET)) p.itemMap[ItemType::MAGNET] = 1;
    if (!p.itemMap.contains(ItemType::SHIELD)) p.itemMap[ItemType::SHIELD] = 1;
}

}  // namespace vorbel
