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
#include "game/core/ItemType.h"
#include "game/core/NodeSingleton.h"
#include "game/core/ServerLevelConfig.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/ProgressionPort.h"
#include "game/data/ConfigRecords.h"
#include "game/data/Constant.h"

namespace vorbel {

// The run-wide play state (PlayRun) is GameMan's own; the play loop reaches it, and the
// reports below, through the progression port.
class GameMan : public NodeSingleton<GameMan>, public PlayRun, public ProgressionPort {
public:
    using EventParams = AnalyticsPort::EventParams;

    // --- run-wide state besides PlayRun's
    int32_t resultCount = 0;
    int32_t successCount = 0;
    int32_t failCount = 0;
    LevelType lastLevelType = LevelType::Recommend;
    std::optional<std::vector<BoxConfig>> boxConfigs;
    int32_t unlockBoxCount = 0;
    int32_t currentKeyCount = 0;
    int32_t giftDiamonds = 0;
    ItemType lastItemType = ItemType::NONE;
    std::map<int32_t, int32_t> itemShowCount;
    // Developer hint-line service (debug setting).
    static inline std::string SERVER_URL = "http://127.0.0.1:8090";

    PlayRun& Run() override { return *this; }

    // --- results of attempts
    void GameWin() override;
    void GameWinWithReplay() override;
    void GameWinWithChallenge(const ServerLevelConfig& c) override;
    // `c` is the challenge level when one is played, else none.
    void GameOver(const ServerLevelConfig* c) override;
    void OnRefresh() override;
    void SkipLevel();
    // The play scene again; after the last built-in level a notice, then the challenge
    // lobby (level select while there is no lobby).
    void EnterNextLevel() override;
    void OnGameHide();

    // --- follow-up offers
    bool ShowItemPop(int32_t id, bool isChallenge, bool hasThorn,
                     std::function<void(bool used, ItemType item)> useCallback = {}) override;
    bool ShowNewSkin(int32_t levelId, std::function<void()> end);
    void CheckDailyBonus() override;
    void PayRewardsOwed() override;
    bool ShowSkinReminder() override;
    bool CanClaimDailyBonus();
    int64_t GetDailyBonusLeftTimeSec();
    void ShowRate();
    void ShowNotification() {}

    // --- queries
    bool IsChallenge();
    bool IsAllLevelFinished();
    int32_t GetChallengeLevel() override;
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
    void SaveHintLine(const LevelConfig& config) override;
    std::string GetPostUrl() const;
    static std::string UTF8String(const std::string& input);

    void SetLevelConfig(const LevelConfig& ll) { levelConfig = ll; }
    void ResetLevelHint();

private:
    void Track(const std::string& name, const EventParams& params, bool ignorePrefix = false);
    void Notice(const std::string& text, std::function<void()> onOk = {});
    void LoadScene(const std::string& name);
    bool paidOwedRewards_ = false;
};

}  // namespace vorbel
