#pragma once
// Level progression: records how each attempt ended, advances the player's level,
// counts failures, decides the follow-up offers (items, free skin, daily bonus), draws
// the random rewards and holds the run-wide state the screens share. Nothing here is
// stored; the profile is changed only through PlayerMan.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/ConfigRecords.h"
#include "game/data/Constant.h"
#include "game/data/ItemType.h"
#include "game/online/ServerLevelConfig.h"
#include "game/shell/NodeSingleton.h"

namespace vorbel {

class GameMan : public NodeSingleton<GameMan> {
public:
    using EventParams = std::map<std::string, int64_t>;

    // What progression asks of subsystems that are reached through them. The dialogs,
    // challenge sequence, analytics, ads, rating and remote configuration fill these in
    // as they arrive; until then an empty hook is a logged no-op (and an offer that
    // needs a missing dialog is not made). loadScene and postForm default to the
    // engine's scene manager and the HTTP transport.
    struct Hooks {
        // Analytics (AnalyseManager.TrackEvent).
        std::function<void(const std::string& name, const EventParams& params, bool ignorePrefix)> trackEvent;
        // Challenge sequence (LevelMan).
        std::function<bool()> playingChallenge;
        std::function<void()> challengeEnterNextLevel;
        std::function<std::optional<int32_t>()> currentChallengeLevelId;
        // Level service (HttpMan.AddLevelWinCount); empty means the real client.
        std::function<void(int32_t levelId)> addLevelWinCount;
        // Dialogs: the item offer answers whether the player used the item.
        std::function<void(ItemType item, std::function<void(bool used)> result)> showItemDialog;
        std::function<void(SkinConfig& skin, std::function<void()> end)> showFreeSkinDialog;
        std::function<void()> showDailyBonusDialog;
        // A notice with one OK button.
        std::function<void(const std::string& text, std::function<void()> onOk)> showNotice;
        std::function<void(const std::string& sceneName)> loadScene;
        // Ads, rating and remote configuration.
        std::function<void(int32_t seconds)> setAdInterval;
        std::function<void()> requestReview;
        std::function<bool()> remoteConfigReady;
        std::function<std::optional<std::string>(const std::string& key)> remoteConfigValue;
        std::function<void(std::function<void()> onReceived)> onRemoteConfigReceived;
        // Form post of the developer hint-line tool; empty means the HTTP transport.
        using PostResult = std::function<void(bool ok, const std::string& text)>;
        std::function<void(const std::string& url,
                           const std::vector<std::pair<std::string, std::string>>& fields, PostResult result)>
            postForm;
    };
    Hooks hooks;

    // --- run-wide state, in order
    std::optional<LevelConfig> levelConfig;
    int32_t resultCount = 0;
    int32_t successCount = 0;
    int32_t failCount = 0;
    bool editor = false;
    int32_t editorLevel = 1;
    std::string editorGroup;
    int32_t currentLevel = 1;
    engine::Vec3 lastRememberPos{};
    bool showedRate = false;
    float hintTime = 3;
    LevelType lastLevelType = LevelType::Recommend;
    std::optional<std::vector<BoxConfig>> boxConfigs;
    int32_t unlockBoxCount = 0;
    int32_t currentKeyCount = 0;
    int32_t giftDiamonds = 0;
    ItemType lastItemType = ItemType::NONE;
    std::map<int32_t, int32_t> itemShowCount;
    bool showedNetwork = false;
    // Developer hint-line service (debug setting).
    static inline std::string SERVER_URL = "http://127.0.0.1:8090";

    // --- results of attempts
    void GameWin();
    void GameWinWithReplay();
    void GameWinWithChallenge(const ServerLevelConfig& c);
    // `c` is the challenge level when one is played, else none.
    void GameOver(const ServerLevelConfig* c);
    void OnRefresh();
    void SkipLevel();
    void EnterNextLevel();
    void OnGameHide();

    // --- follow-up offers
    bool ShowItemPop(int32_t id, bool isChallenge, bool hasThorn,
                     std::function<void(bool used, ItemType item)> useCallback = {});
    bool ShowNewSkin(int32_t levelId, std::function<void()> end);
    void CheckDailyBonus();
    bool CanClaimDailyBonus();
    int64_t GetDailyBonusLeftTimeSec();
    void ShowRate();
    void ShowNotification() {}

    // --- queries
    bool IsChallenge();
    bool IsAllLevelFinished();
    int32_t GetChallengeLevel();
    int32_t GetRandomUnlockDiamonds(ItemType type) const;
    bool CanShowAimLine() const { return true; }
    bool HintLineOnceInALevel() const { return true; }
    int32_t GetAdsInterval() const { return 50; }
    int32_t GetPositionMomoryInterval() const { return 10; }
    int32_t GetFreeSkinInterval() const { return 6; }
    engine::Color GetWallColor();
    std::string GetItemName(ItemType type) const;
    std::string GetItemAtlasName(ItemType) const { return "SkinsUI"; }

    // --- random draws
    template <size_t N>
    int32_t GetRandomCfg(const std::array<PossibilityRow, N>& possibilityCfg) {
        return DrawWeighted(possibilityCfg.data(), N);
    }
    int32_t DrawWeighted(const PossibilityRow* rows, size_t count);
    int32_t GetPassWinMulti() { return GetRandomCfg(Constant::MultiClaimPossibility); }
    int32_t GetDiamondsMulti() { return GetRandomCfg(Constant::MultiDiamondsPossibility); }
    SkinConfig* GetRandomSkinCfg(std::vector<SkinConfig>& skinList, ItemType itemType);
    bool IsSkinAllUnlocked(const std::vector<SkinConfig>& skinList, ItemType itemType);
    SkinConfig* GetRandomBallAndWallSkinConfig();
    ItemType GetRandomItemType();
    std::vector<BoxConfig> GetBoxRewards();
    std::optional<BoxConfig> RandomBox();

    // --- remote configuration
    void RegisterRemoteConfig();
    void FlushGroup();

    // --- developer hint-line tool
    void SaveHintLine(const LevelConfig& config);
    std::string GetPostUrl() const;
    static std::string UTF8String(const std::string& input);

    void SetLevelConfig(const LevelConfig& ll) { levelConfig = ll; }
    void ResetLevelHint();

private:
    void Track(const std::string& name, const EventParams& params, bool ignorePrefix = false);
    void Notice(const std::string& text, std::function<void()> onOk = {});
    void LoadScene(const std::string& name);
};

}  // namespace vorbel
