#pragma once
// Keeper of the player profile. Every operation that changes it saves the whole
// profile before it returns (the "no save" ones are marked) and then sends its event.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Object.h"
#include "game/core/NodeSingleton.h"
#include "game/data/PlayerInfo.h"

namespace vorbel {

class PlayerMan : public NodeSingleton<PlayerMan> {
public:
    static inline const std::string PLAYER_KEY = "vorbel_player_key";
    static constexpr const char* kStorageFullNotice = "Not enough storage space: progress cannot be saved";
    // Key of the sign-in token in the credential store.
    static inline const std::string TOKEN_KEY = "vorbel_player_token";

    bool inited = false;
    std::optional<PlayerInfo> player;

    // --- loading and saving
    void InitData();  // no save, except to move a token out of the stored text
    void FlushToStorage();

    // --- identity on the level service
    std::string GetPlayerName();
    bool HasPlayerName();
    int32_t GetPlayerId();
    void UpdatePlayerId(int32_t id);
    void UpdatePlayerName(std::optional<std::string> playerName, std::optional<std::string> email,
                          std::optional<std::string> fbId, std::optional<std::string> token);
    void UpdatePlayerNameOnly(std::optional<std::string> playerName);
    void ClaimBindFBReward();

    // --- progress and counters
    int32_t GetLevel();
    void SetLevel(int32_t level);  // only raises
    void ForceSetLevel(int32_t level);
    void UpdateLevelCount(int32_t level);
    int32_t GetLevelCount(int32_t level);
    void AddInterstitialAdCount();
    void AddRewardedAdCount();
    int64_t GetRegisterDay();
    int32_t CurrentDay();
    void SetLastWheelTime(int32_t wheelTime);
    int32_t GetLastWheelTime();
    void SetSkinGuided();
    void SetRated();
    bool IsDarkMode();
    void SetDarkMode(bool darkMode);
    void SetLastClaimDailyBonusId(int32_t id);

    // --- diamonds: no lower bound, callers check the balance before spending
    int32_t GetDiamonds();
    void AddDiamonds(int32_t diamonds, const std::string& reason = "", const std::string& buyItemName = "",
                     int32_t buyItemCount = 0, bool hasAudio = true);

    // --- rewards owed (diamonds and items): a reward that flies to its counter before it is
    // paid is stored as owed first, so that a quit in between cannot lose it
    int32_t GetOwed(ItemType type);
    void OweReward(ItemType type, int32_t count);
    // Pays count of type, and counts it off what is owed (down to none).
    void PayReward(ItemType type, int32_t count, bool hasAudio = true);
    // Pays what was owed when the profile was read (an earlier run's rewards), once; false
    // when nothing was. What this run owes since is its own dialogs' to pay.
    bool PayOwedFromEarlierRun();
    // A first win: the next level, the level's count and its reward owed, in one save.
    void WinLevel(int32_t levelId, int32_t reward);
    // A daily bonus day claimed, with its reward owed, in one save.
    void ClaimDailyBonusDay(int32_t id, ItemType type, int32_t count);

    // --- items (HINT, REMEMBER, MAGNET, SHIELD)
    int32_t GetItemCount(ItemType type);
    bool UseItem(ItemType type);
    void AddItem(ItemType type, int32_t count);
    void SetItem(ItemType type, int32_t count);
    void SetItemUse(ItemType type, bool isChallenge, int32_t levelId, bool inUse);
    bool IsItemUse(ItemType type, bool isChallenge, int32_t levelId);
    // Challenge levels are kept apart from built-in ones by an offset of 1000.
    static int32_t ItemUseKey(bool isChallenge, int32_t levelId) {
        return isChallenge ? levelId + 1000 : levelId;
    }

    // --- skins (SKIN, EGG_SKIN, WALL_SKIN)
    bool HasSkin(int32_t id, ItemType itemType);
    int32_t GetCurrentSkinId(ItemType itemType);
    void SetCurrentSkinId(int32_t id, ItemType itemType, bool notify = true);
    void SetClaimedSkin(int32_t id, ItemType itemType);
    void RemoveClaimedSkin(int32_t id, ItemType itemType);
    void SetSkinTime(ItemType itemType, int32_t skinId);
    int64_t GetSkinTime(ItemType itemType, int32_t skinId);
    bool IsExperienceSkin(ItemType itemType, int32_t skinId);
    void ClearExperienceSkin(ItemType itemType, int32_t skinId);
    int32_t GetRandomSkinCount(ItemType itemType);
    void AddRandomSkinCount();
    void AddRandomSkinCount(ItemType itemType);
    void SetClickedSkin();
    void SetEggClickedSkin();
    void SetBalloonClickedSkin();
    bool IsClickedSkin();
    bool IsEggClickedSkin();
    bool IsBalloonClickedSkin();

    // --- keys
    void AddKeyCollectedLevel(int32_t level);  // no save
    bool IsKeyColledted(int32_t level);
    void AddCurrentKeyCount();
    void ReduceCurrentKeyCount();
    void SetCurrentKeyCount(int32_t count);

    // --- A/B groups
    std::string GetGroup(ABTestType type);
    std::string GetRealGroup(ABTestType type);
    void SetGroup(ABTestType type, const std::optional<std::string>& group);

    // --- challenge levels
    void SetLiked(int32_t id);
    bool IsLiked(int32_t id);
    void SetPlayedChallenge(int32_t id);
    bool IsPlayedChallenge(int32_t id);

    static constexpr int64_t kExperienceSkinMs = 43'200'000;  // 12 hours
    static constexpr int64_t kDayMs = 86'400'000;

private:
    PlayerInfo& P();
    void Dispatch(const std::string& eventName);
    // Puts the current token (or its absence) into the credential store; false when the
    // store could not be written.
    bool StoreToken();

    // The credential store could not take the token: it stays in the profile text, as
    // it was, and each save tries the store again.
    bool tokenInText_ = false;
    void TellStorageFull();
    bool toldStorageFull_ = false;
    engine::Ref<engine::Node> storageNotice_;
    // What the stored profile owed when it was read.
    std::map<ItemType, int32_t> owedAtStart_;
};

}  // namespace vorbel
