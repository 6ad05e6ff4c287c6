#pragma once
// The base of the tests' fake services: profile, progression and challenge answers in
// memory, so a test controls the player's level, the items and what gets recorded.
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "game/core/ports/NotAvailable.h"

namespace vorbel {

// Profile, progression and challenge answers kept in memory, following their
// descriptions (level key = id + 1000 for challenge levels); no ads, no challenges.
class StandInServices : public ProfilePort,
                        public ProgressionPort,
                        public NoChallenges,
                        public NoLevelService,
                        public NoAds {
public:
    // --- profile
    int PlayerLevel() override { return playerLevel_; }
    bool IsItemUse(ItemType item, bool isChallenge, int levelId) override {
        auto it = items_.find({item, LevelKey(isChallenge, levelId)});
        return it != items_.end() && it->second;
    }
    void SetItemUse(ItemType item, bool isChallenge, int levelId, bool inUse) override {
        items_[{item, LevelKey(isChallenge, levelId)}] = inUse;
    }
    int CurrentSkinId(ItemType kind) override { return kind == ItemType::EGG_SKIN ? 2 : 1; }
    engine::Color SkinColor(ItemType) override { return engine::Color::Bytes(120, 144, 255); }
    engine::Color SkinTailColor(ItemType) override { return engine::Color::Bytes(255, 200, 80); }
    std::string SkinImage(ItemType kind) override {
        return (kind == ItemType::SKIN ? "skin_" : "wall_") + std::to_string(CurrentSkinId(kind));
    }
    bool Rated() override { return false; }
    bool DarkMode() override { return false; }
    void SetClickedSkin() override {}

    // --- progression
    PlayRun& Run() override { return run_; }
    void GameWin() override {
        ++playerLevel_;
        ResetLevelHint();
    }
    void GameWinWithReplay() override { ResetLevelHint(); }
    void GameWinWithChallenge(const ServerLevelConfig&) override { ResetLevelHint(); }
    void GameOver(const ServerLevelConfig*) override {}
    void OnRefresh() override {}
    void EnterNextLevel() override {
        run_.currentLevel = playerLevel_;
        engine::Log::Info("EnterNextLevel");
    }
    bool ShowItemPop(int32_t, bool, bool, std::function<void(bool, ItemType)>) override { return false; }
    void CheckDailyBonus() override {}
    void PayRewardsOwed() override {}
    int32_t GetChallengeLevel() override { return 10; }
    bool ShowSkinReminder() override { return false; }
    void SaveHintLine(const LevelConfig& config) override {
        engine::Log::Info("SaveHintLine level " + std::to_string(config.id) + " points " +
                          std::to_string(config.hintLines.size()));
    }

    // --- challenge levels, the level service and ads: none (their not-available answers)
    void PostForm(const std::string&, const FormFields&, PostResult result) override {
        result(false, "offline");
    }

    void SetPlayerLevel(int level) { playerLevel_ = level; }

protected:
    static int LevelKey(bool isChallenge, int levelId) { return isChallenge ? levelId + 1000 : levelId; }
    void ResetLevelHint() { run_.lastRememberPos = {}; }

    int playerLevel_ = 1;
    std::map<std::pair<ItemType, int>, bool> items_;
    PlayRun run_;
};

// Installs every port the stand-in answers, for as long as it lives.
class ScopedStandIn {
public:
    explicit ScopedStandIn(StandInServices& s)
        : profile_(s), progression_(s), challenge_(s), levelService_(s), ads_(s) {}

private:
    ScopedService<ProfilePort> profile_;
    ScopedService<ProgressionPort> progression_;
    ScopedService<ChallengePort> challenge_;
    ScopedService<LevelServicePort> levelService_;
    ScopedService<AdsPort> ads_;
};

}  // namespace vorbel
