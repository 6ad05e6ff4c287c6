// The default links: the profile, configuration and progression managers, the engine's
// renderer for sprites, texts and effects, and stand-ins (marked) for what the game
// does not have yet.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Text.h"
#include "engine/render/Trail.h"
#include "engine/scene/Node.h"
#include "game/data/ConfigMan.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/GameDialogs.h"
#include "game/gameplay/GameplayLinks.h"
#include "game/online/HttpMan.h"
#include "game/progression/GameMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NetworkCheckComponent.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/Utils.h"

namespace vorbel {

namespace {

class ManagerLinks final : public GameplayLinks {
public:
    // --- player profile
    int PlayerLevel() override { return PlayerMan::Instance().GetLevel(); }
    bool IsItemUse(ItemType item, bool isChallenge, int levelId) override {
        return PlayerMan::Instance().IsItemUse(item, isChallenge, levelId);
    }
    void SetItemUse(ItemType item, bool isChallenge, int levelId, bool inUse) override {
        PlayerMan::Instance().SetItemUse(item, isChallenge, levelId, inUse);
    }
    int CurrentSkinId(ItemType kind) override { return PlayerMan::Instance().GetCurrentSkinId(kind); }
    bool Rated() override { return Profile().rated; }
    bool DarkMode() override { return Profile().darkMode; }
    bool ShowSkinReminder() override {
        PlayerMan& pm = PlayerMan::Instance();
        if (!(pm.IsClickedSkin() && pm.IsBalloonClickedSkin() && pm.IsEggClickedSkin())) return true;
        GameMan& gm = GameMan::Instance();
        ConfigMan& cm = ConfigMan::Instance();
        bool allUnlocked = gm.IsSkinAllUnlocked(cm.GetSkinConfigs(ItemType::SKIN), ItemType::SKIN) &&
                           gm.IsSkinAllUnlocked(cm.GetSkinConfigs(ItemType::EGG_SKIN), ItemType::EGG_SKIN);
        int cheapest = std::min(gm.GetRandomUnlockDiamonds(ItemType::SKIN),
                                gm.GetRandomUnlockDiamonds(ItemType::EGG_SKIN));
        return !allUnlocked && pm.GetDiamonds() >= cheapest;
    }
    void SetClickedSkin() override { PlayerMan::Instance().SetClickedSkin(); }

    // --- configuration
    LevelConfig GetLevelConfig(int id, const std::string& group) override {
        if (const LevelConfig* c = ConfigMan::Instance().GetLevelConfig(id, group)) return *c;
        LevelConfig c;  // an empty level table: the level keeps its number
        c.id = id;
        return c;
    }
    engine::Color SkinColor(ItemType kind) override {
        const SkinConfig* s = CurrentSkin(kind);
        return s ? s->GetColor() : engine::Color::White();
    }
    engine::Color SkinTailColor(ItemType kind) override {
        const SkinConfig* s = CurrentSkin(kind);
        return s ? s->GetTailColor() : engine::Color::White();
    }
    std::string SkinImage(ItemType kind) override {
        const SkinConfig* s = CurrentSkin(kind);
        return s ? s->image : std::string();
    }
    int LevelRewards() override { return Constant::LevelRewards; }
    bool IsDebug() override { return Constant::IsDebug; }

    // --- level progression
    void GameWin() override { GameMan::Instance().GameWin(); }
    void GameWinWithReplay() override { GameMan::Instance().GameWinWithReplay(); }
    void GameWinWithChallenge(const ServerLevelConfig& level) override {
        GameMan::Instance().GameWinWithChallenge(level);
    }
    void GameOver(const ServerLevelConfig* level) override { GameMan::Instance().GameOver(level); }
    void OnRefresh() override { GameMan::Instance().OnRefresh(); }
    bool ShowItemPop(int levelId, bool isChallenge, bool hasThorn,
                     std::function<void(bool, ItemType)> useCallback) override {
        return GameMan::Instance().ShowItemPop(levelId, isChallenge, hasThorn, std::move(useCallback));
    }
    void EnterNextLevel() override { GameMan::Instance().EnterNextLevel(); }
    void CheckDailyBonus() override { GameMan::Instance().CheckDailyBonus(); }
    int GetChallengeLevel() override { return GameMan::Instance().GetChallengeLevel(); }
    void SaveHintLine(const LevelConfig& config) override { GameMan::Instance().SaveHintLine(config); }

    // --- challenge levels
    bool PlayingChallenge() override { return GameMan::Instance().IsChallenge(); }
    // STAND-IN: LevelMan (the challenge sequence) is not built yet; it hands over the
    // level being played here.
    std::optional<ServerLevelConfig> CurrentChallenge() override {
        if (auto& current = CurrentChallengeHook()) return current();
        return std::nullopt;
    }
    void AddChallengeLevelCount(int32_t id) override { HttpMan::Instance().AddChallengeLevelCount(id); }

    // --- ads. STAND-IN until AdsManager is built: no interstitials, no banners.
    bool ShowInterstitial(AdPlace, std::function<void()>) override { return false; }
    void RemoveBannerAd(const std::string&) override {}

    // --- shell
    bool HasDialog() override { return DialogManager::Instance().HasDialog(); }
    void CloseAllDialogs() override { DialogManager::Instance().CloseAll(); }
    void PlayEffect(const std::string& key) override { AudioPlayer::Instance().PlayEffectByKey(key); }
    void VibrateShort() override { AudioPlayer::Instance().VibrateShort(); }
    void ClearAllSounds() override { AudioPlayer::Instance().ClearAll(); }
    bool IsPad() override { return Utils::IsPad(); }
    bool IsNotchScreen() override { return Utils::IsNotchScreen(); }
    bool HasNetwork() override { return Utils::IsNetworkReachable(); }

    void SetSpriteFrame(engine::Node* n, const std::string& atlas, const std::string& sprite) override {
        auto* image = n ? n->GetComponent<engine::Image>() : nullptr;
        if (!image) return;
        if (atlas.empty())
            image->SetSprite(atlas, sprite);  // a picture of its own ("Textures/bg")
        else
            Utils::SetSpriteFrame(image, atlas, sprite);
    }
    void SetImageColor(engine::Node* n, engine::Color color) override {
        if (auto* image = n ? n->GetComponent<engine::Image>() : nullptr) image->SetColor(color);
    }
    void SetTextColor(engine::Node* n, engine::Color color) override {
        if (auto* text = n ? n->GetComponent<engine::Text>() : nullptr) text->SetColor(color);
    }
    void SetImageRaycast(engine::Node* n, bool on) override {
        if (auto* image = n ? n->GetComponent<engine::Image>() : nullptr) image->raycastTarget = on;
    }
    void SetParticleColor(engine::Node* n, engine::Color color) override {
        if (auto* fx = n ? n->GetComponent<engine::ParticleEffect>() : nullptr) {
            fx->startColor = color;
            fx->endColor = {color.r, color.g, color.b, 0};
        }
    }
    void SetParticleMaterial(engine::Node*, const std::string&) override {
        // The particles are drawn from sprites; there are no 3D materials to switch.
    }
    void SetTrailColor(engine::Node* n, engine::Color color) override {
        if (auto* trail = n ? n->GetComponent<engine::Trail>() : nullptr) {
            trail->startColor = color;
            trail->endColor = {color.r, color.g, color.b, 0};
        }
    }
    void SetText(engine::Node* n, const std::string& text) override {
        if (auto* t = n ? n->GetComponent<engine::Text>() : nullptr) t->SetText(text);
    }
    std::string Localized(const std::string& key) override { return engine::Localization::Get().Text(key); }

private:
    static PlayerInfo& Profile() {
        PlayerMan& pm = PlayerMan::Instance();
        if (!pm.player) pm.InitData();
        return *pm.player;
    }
    static const SkinConfig* CurrentSkin(ItemType kind) {
        return ConfigMan::Instance().GetSkinConfig(PlayerMan::Instance().GetCurrentSkinId(kind), kind);
    }
};

GameplayLinks* g_links = nullptr;

}  // namespace

std::function<std::optional<ServerLevelConfig>()>& CurrentChallengeHook() {
    static std::function<std::optional<ServerLevelConfig>()> hook;
    return hook;
}

GameplayLinks& Links() {
    static ManagerLinks defaults;
    return g_links ? *g_links : defaults;
}

void SetGameplayLinks(GameplayLinks* links) {
    g_links = links;
}

GameDialogs& GameDialogs::Get() {
    // The shell's own dialogs are plugged in from the start; the others plug in theirs.
    static GameDialogs dialogs = [] {
        GameDialogs d;
        d.networkCheck = [] { NetworkCheckComponent::CreateAndPop(); };
        d.notice = [](const std::string& text) { NoticeComponent::CreateAndPopYes(text, nullptr); };
        return d;
    }();
    return dialogs;
}

void LogDialogMissing(const std::string& name) {
    engine::Log::Warning("dialog not available: " + name);
}

}  // namespace vorbel
