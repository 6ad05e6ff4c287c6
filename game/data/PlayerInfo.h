#pragma once
// Everything the game remembers about the player between runs, kept by PlayerMan.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ItemType.h"

namespace vorbel {

// Members in stored order. The initialisers are the construction values a stored
// profile is read onto (note 100 diamonds); a new profile comes from CreateDefault.
// An absent map or list and an empty one are the same here.
struct PlayerInfo {
    PlayerInfo();

    int32_t level = 1;
    int32_t diamonds = 100;
    int32_t interstitialAdCount = 0;
    int32_t rewardedAdCount = 0;
    int64_t createDt = 0;  // game clock, set to now by the constructor
    int32_t currentKeyCount = 0;
    std::map<int32_t, bool> keyCollectedMap;
    std::map<ItemType, int32_t> itemMap;
    int32_t randomSkinCount = 0;
    int32_t randomSkin2Count = 0;
    bool skinGuided = false;
    int32_t lastWheelTime = 0;
    std::map<ItemType, std::map<int32_t, bool>> allSkinMap;
    std::map<ItemType, std::map<int32_t, int64_t>> skinTimeMap;
    std::map<ItemType, int32_t> currentSkinMap;
    std::map<int32_t, int32_t> levelCountMap;
    bool clickedSkin = false;
    bool clickedEggSkin = false;
    std::map<ABTestType, std::string> abTestGroup;
    bool rated = false;
    std::optional<std::string> playerName;
    std::optional<std::string> playerEmail;
    int32_t playerId = 0;
    std::optional<std::string> token;  // kept in the credential store, never in the profile text
    std::optional<std::string> fbId;
    std::map<int32_t, bool> likedMap;
    std::vector<int32_t> playedChallengeList;
    bool clamedBindFBReward = false;
    bool darkMode = false;
    std::map<ItemType, std::map<int32_t, bool>> itemUseDict;
    bool clickedBalloonSkin = false;
    int32_t lastClaimDailyBonusId = 0;
    int64_t lastClaimDailyBonusTime = 0;
    // Rewards won but not yet paid (diamonds and items, by kind): stored with the event
    // that earns them and paid when they land, or at the next start.
    std::map<ItemType, int32_t> owedMap;

    bool operator==(const PlayerInfo&) const = default;

    static PlayerInfo CreateDefault();
    // Repairs a profile read from storage; does not save.
    static void FixPlayer(PlayerInfo& player);
};

}  // namespace vorbel
