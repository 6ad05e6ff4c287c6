/*
 * Answers the gameplay code with fixed values, so a test runs without adverts, dialogs, sounds or
 * a stored profile. The object itself keeps just two things that change: the player's level and a
 * map of items in use. The level being played and the last remembered position live in the GameMan
 * singleton, so they outlast the object and carry over to later tests. A plain win raises the
 * player's level, but the level being played catches up only when EnterNextLevel is called
 * afterwards.
 */
#pragma once
// The base of the tests' fake links: profile, progression and configuration answers in
// memory, so a test controls the player's level, the items and what gets recorded.
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "game/gameplay/GameplayLinks.h"
#include "game/progression/GameMan.h"

namespace vorbel {

// Profile, configuration and progression answers kept in memory, following their
// descriptions (level key = id + 1000 for challenge levels, no ads, no dialogs).
class StandInGameplayLinks : public GameplayLinks {
public:
    int PlayerLevel() override { return playerLevel_; }
    bool IsItemUse(ItemType item, bool isChallenge, int levelId) override {
        // Uses find rather than [], so asking about an item that was never set answers false and
        // adds no entry.
        auto it = items_.find({item, LevelKey(isChallenge, levelId)});
        return it != items_.end() && it->second;
    }
    void SetItemUse(ItemType item, bool isChallenge, int levelId, bool inUse) override {
        items_[{item, LevelKey(isChallenge, levelId)}] = inUse;
    }
    int CurrentSkinId(ItemType kind) override { return kind == ItemType::EGG_SKIN ? 2 : 1; }
    bool Rated() override { return false; }
    bool DarkMode() override { return false; }
    bool ShowSkinReminder() override { return false; }
    void SetClickedSkin() override {}

    LevelConfig GetLevelConfig(int id, const std::string&) override {
        LevelConfig c;
        // Ids below 1 become 1, so 0 and -3 both give level 1. There is no upper limit, and the
        // other fields keep their defaults.
        c.id = id < 1 ? 1 : id;
        return c;
    }
    engine::Color SkinColor(ItemType) override { return engine::Color::Bytes(120, 144, 255); }
    engine::Color SkinTailColor(ItemType) override { return engine::Color::Bytes(255, 200, 80); }
    // The number comes from CurrentSkinId: SKIN gives "skin_1", EGG_SKIN gives "wall_2".
    std::string SkinImage(ItemType kind) override {
        return (kind == ItemType::SKIN ? "skin_" : "wall_") + std::to_string(CurrentSkinId(kind));
    }
    int LevelRewards() override { return 10; }
    bool IsDebug() override { return false; }

    // The one win that advances the player; replay and challenge wins only clear the remembered
    // position.
    void GameWin() override {
        ++playerLevel_;
        ResetLevelHint();
    }
    void GameWinWithReplay() override { ResetLevelHint(); }
    void GameWinWithChallenge(const ServerLevelConfig&) override { ResetLevelHint(); }
    void GameOver(const ServerLevelConfig*) override {}
    void OnRefresh() override {}
    // The callback is dropped, never called, so false is the whole answer a caller gets.
    // ShowInterstitial does the same.
    bool ShowItemPop(int, bool, bool, std::function<void(bool, ItemType)>) override { return false; }
    // After SetPlayerLevel(7) and one GameWin, currentLevel becomes 8 here and not before.
    void EnterNextLevel() override {
        GameMan::Instance().currentLevel = playerLevel_;
        engine::Log::Info("EnterNextLevel");
    }
    void CheckDailyBonus() override {}
    int GetChallengeLevel() override { return 10; }
    // Stores nothing: the log line is the only trace, and it holds the number of points, not their
    // positions.
    void SaveHintLine(const LevelConfig& config) override {
        engine::Log::Info("SaveHintLine level " + std::to_string(config.id) + " points " +
                          std::to_string(config.hintLines.size()));
    }

    bool PlayingChallenge() override { return false; }
    std::optional<ServerLevelConfig> CurrentChallenge() override { return std::nullopt; }
    void AddChallengeLevelCount(int32_t) override {}

    bool ShowInterstitial(AdPlace, std::function<void()>) override { return false; }
    void RemoveBannerAd(const std::string&) override {}

    bool HasDialog() override { return false; }
    void CloseAllDialogs() override {}
    void PlayEffect(const std::string&) override {}
    void VibrateShort() override {}
    void ClearAllSounds() override {}
    bool IsPad() override { return false; }
    bool IsNotchScreen() override { return false; }
    bool HasNetwork() override { return true; }
    void SetSpriteFrame(engine::Node*, const std::string&, const std::string&) override {}
    void SetImageColor(engine::Node*, engine::Color) override {}
    void SetTextColor(engine::Node*, engine::Color) override {}
    void SetImageRaycast(engine::Node*, bool) override {}
    void SetParticleColor(engine::Node*, engine::Color) override {}
    void SetParticleMaterial(engine::Node*, const std::string&) override {}
    void SetTrailColor(engine::Node*, engine::Color) override {}
    void SetText(engine::Node*, const std::string&) override {}
    std::string Localized(const std::string& key) override { return key; }

    void SetPlayerLevel(int level) { playerLevel_ = level; }

protected:
    // Challenge 5 is stored under 1005, so an item used there stays unused on ordinary level 5.
    // Ordinary ids must stay below the challenge range to keep their entries apart.
    static int LevelKey(bool isChallenge, int levelId) { return isChallenge ? levelId + 1000 : levelId; }
    void ResetLevelHint() { GameMan::Instance().lastRememberPos = {}; }

    int playerLevel_ = 1;
    std::map<std::pair<ItemType, int>, bool> items_;
};

}  // namespace vorbel
