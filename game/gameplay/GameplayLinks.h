#pragma once
// What gameplay asks of the rest of the game: the player profile, the configuration,
// level progression, challenge levels, ads, audio, the dialog stack and device facts.
// Every such call goes through this one interface, so the play scene, the try-play
// component and the level objects can be played headless and tested against a fake.
// The run-wide progression fields (mode, level, hint time, remembered release point,
// once-per-run flags) are read and written on GameMan itself.
//
// The default links (ManagerLinks.cpp) answer from the service ports (game/core/ports);
// this interface goes once the play loop calls the ports directly.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/ItemType.h"
#include "game/core/ServerLevelConfig.h"
#include "game/core/ports/AdsPort.h"
#include "game/data/ConfigRecords.h"
#include "game/level/LevelContent.h"

namespace engine {
class Node;
}

namespace vorbel {

class GameplayLinks {
public:
    virtual ~GameplayLinks() = default;

    // --- player profile
    virtual int PlayerLevel() = 0;
    virtual bool IsItemUse(ItemType item, bool isChallenge, int levelId) = 0;
    virtual void SetItemUse(ItemType item, bool isChallenge, int levelId, bool inUse) = 0;
    virtual int CurrentSkinId(ItemType kind) = 0;
    virtual bool Rated() = 0;
    virtual bool DarkMode() = 0;
    // The skins button's reminder badge rule, as the profile and progression decide it.
    virtual bool ShowSkinReminder() = 0;
    virtual void SetClickedSkin() = 0;

    // --- configuration
    virtual LevelConfig GetLevelConfig(int id, const std::string& group) = 0;
    virtual engine::Color SkinColor(ItemType kind) = 0;      // current skin's colour
    virtual engine::Color SkinTailColor(ItemType kind) = 0;  // current skin's tail colour
    virtual std::string SkinImage(ItemType kind) = 0;        // current skin's sprite name
    virtual int LevelRewards() = 0;
    virtual bool IsDebug() = 0;

    // --- level progression (GameMan)
    virtual void GameWin() = 0;
    virtual void GameWinWithReplay() = 0;
    virtual void GameWinWithChallenge(const ServerLevelConfig& level) = 0;
    virtual void GameOver(const ServerLevelConfig* level) = 0;
    virtual void OnRefresh() = 0;
    // True when an item offer opened; useCallback(used, item) runs once it is answered.
    virtual bool ShowItemPop(int levelId, bool isChallenge, bool hasThorn,
                             std::function<void(bool used, ItemType item)> useCallback) = 0;
    virtual void EnterNextLevel() = 0;
    virtual void CheckDailyBonus() = 0;
    virtual int GetChallengeLevel() = 0;
    virtual void SaveHintLine(const LevelConfig& config) = 0;

    // --- challenge levels and the level server
    virtual bool PlayingChallenge() = 0;
    virtual std::optional<ServerLevelConfig> CurrentChallenge() = 0;
    virtual void AddChallengeLevelCount(int32_t id) = 0;

    // --- ads: true when an interstitial is shown (then onClosed runs once it closes)
    virtual bool ShowInterstitial(AdPlace place, std::function<void()> onClosed) = 0;
    virtual void RemoveBannerAd(const std::string& where) = 0;

    // --- shell
    virtual bool HasDialog() = 0;
    virtual void CloseAllDialogs() = 0;
    virtual void PlayEffect(const std::string& key) = 0;
    virtual void VibrateShort() = 0;
    virtual void ClearAllSounds() = 0;
    virtual bool IsPad() = 0;
    virtual bool IsNotchScreen() = 0;
    virtual bool HasNetwork() = 0;
    // Puts a sprite of an atlas ("UI", "SkinsUI", ...) on a node's image.
    virtual void SetSpriteFrame(engine::Node* imageNode, const std::string& atlas,
                                const std::string& sprite) = 0;
    virtual void SetImageColor(engine::Node* imageNode, engine::Color color) = 0;
    virtual void SetTextColor(engine::Node* textNode, engine::Color color) = 0;
    // Touch hit-testing of a node's image (level pieces ignore touches).
    virtual void SetImageRaycast(engine::Node* imageNode, bool on) = 0;
    // Effects: the particles' colour and material, the trail's gradient colour.
    virtual void SetParticleColor(engine::Node* effectNode, engine::Color color) = 0;
    virtual void SetParticleMaterial(engine::Node* effectNode, const std::string& material) = 0;
    virtual void SetTrailColor(engine::Node* trailNode, engine::Color color) = 0;
    virtual void SetText(engine::Node* textNode, const std::string& text) = 0;
    virtual std::string Localized(const std::string& key) = 0;
};

// The links in use. Never null: the default links until SetGameplayLinks is called.
GameplayLinks& Links();
// Installs links (a fake in tests); null goes back to the default links. Not owned.
void SetGameplayLinks(GameplayLinks* links);

}  // namespace vorbel
