// The default links, a temporary adapter until the play scene and the try-play component
// use the service ports themselves: the profile and progression answer directly, every
// other service through its port; sprites, texts and effects are the engine's.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Text.h"
#include "engine/render/Trail.h"
#include "engine/scene/Node.h"
#include "game/core/ports/AdsPort.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/DialogPort.h"
#include "game/core/ports/LevelServicePort.h"
#include "game/data/ConfigMan.h"
#include "game/data/Constant.h"
#include "game/data/ProfileService.h"
#include "game/gameplay/GameDialogs.h"
#include "game/gameplay/GameplayLinks.h"
#include "game/progression/GameMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/Utils.h"

namespace vorbel {

namespace {

// Keeps no state of its own: services are looked up at each call and not cached. Other gameplay
// code reaches it through Links(), unless SetGameplayLinks has put another object in its place.
class ManagerLinks final : public GameplayLinks {
public:
    // --- player profile
    int PlayerLevel() override { return ProfileService::Get().PlayerLevel(); }
    bool IsItemUse(ItemType item, bool isChallenge, int levelId) override {
        return ProfileService::Get().IsItemUse(item, isChallenge, levelId);
    }
    void SetItemUse(ItemType item, bool isChallenge, int levelId, bool inUse) override {
        ProfileService::Get().SetItemUse(item, isChallenge, levelId, inUse);
    }
    int CurrentSkinId(ItemType kind) override { return ProfileService::Get().CurrentSkinId(kind); }
    bool Rated() override { return ProfileService::Get().Rated(); }
    bool DarkMode() override { return ProfileService::Get().DarkMode(); }
    bool ShowSkinReminder() override { return GameMan::Instance().ShowSkinReminder(); }
    void SetClickedSkin() override { ProfileService::Get().SetClickedSkin(); }

    // --- configuration
    LevelConfig GetLevelConfig(int id, const std::string& group) override {
        // Returns a copy, so callers need no null check: with no record for id 57 they get a
        // default LevelConfig whose id is 57.
        if (const LevelConfig* c = ConfigMan::Instance().GetLevelConfig(id, group)) return *c;
        LevelConfig c;  // an empty level table: the level keeps its number
        c.id = id;
        return c;
    }
    engine::Color SkinColor(ItemType kind) override { return ProfileService::Get().SkinColor(kind); }
    engine::Color SkinTailColor(ItemType kind) override { return ProfileService::Get().SkinTailColor(kind); }
    std::string SkinImage(ItemType kind) override { return ProfileService::Get().SkinImage(kind); }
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
    // The callback is moved on, so it isn't usable here after the call; the result is GameMan's
    // answer, passed back unchanged.
    bool ShowItemPop(int levelId, bool isChallenge, bool hasThorn,
                     std::function<void(bool, ItemType)> useCallback) override {
        return GameMan::Instance().ShowItemPop(levelId, isChallenge, hasThorn, std::move(useCallback));
    }
    void EnterNextLevel() override { GameMan::Instance().EnterNextLevel(); }
    void CheckDailyBonus() override { GameMan::Instance().CheckDailyBonus(); }
    int GetChallengeLevel() override { return GameMan::Instance().GetChallengeLevel(); }
    void SaveHintLine(const LevelConfig& config) override { GameMan::Instance().SaveHintLine(config); }

    // --- challenge levels
    bool PlayingChallenge() override { return Challenge().PlayingChallenge(); }
    std::optional<ServerLevelConfig> CurrentChallenge() override { return Challenge().CurrentChallenge(); }
    void AddChallengeLevelCount(int32_t id) override { LevelService().AddChallengeLevelCount(id); }

    // --- ads
    bool ShowInterstitial(AdPlace place, std::function<void()> onClosed) override {
        return Ads().ShowInterstitial(place, std::move(onClosed));
    }
    void RemoveBannerAd(const std::string& where) override { Ads().RemoveBannerAd(where); }

    // --- shell
    bool HasDialog() override { return DialogManager::Instance().HasDialog(); }
    void CloseAllDialogs() override { DialogManager::Instance().CloseAll(); }
    void PlayEffect(const std::string& key) override { AudioPlayer::Instance().PlayEffectByKey(key); }
    void VibrateShort() override { AudioPlayer::Instance().VibrateShort(); }
    void ClearAllSounds() override { AudioPlayer::Instance().ClearAll(); }
    bool IsPad() override { return Utils::IsPad(); }
    bool IsNotchScreen() override { return Utils::IsNotchScreen(); }
    bool HasNetwork() override { return Utils::IsNetworkReachable(); }

    // Like the setters below, it does nothing for a null node or one without the component, so
    // callers may pass optional nodes.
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
            // Same colour at alpha 0, so a particle fades without changing hue: (1, 0.5, 0, 1)
            // ends as (1, 0.5, 0, 0).
            fx->endColor = {color.r, color.g, color.b, 0};
        }
    }
    void SetParticleMaterial(engine::Node*, const std::string&) override {
        // The particles are drawn from sprites; there are no 3D materials to switch.
    }
    void SetTrailColor(engine::Node* n, engine::Color color) override {
        if (auto* trail = n ? n->GetComponent<engine::Trail>() : nullptr) {
            trail->startColor = color;
            // The trail's tail fades the same way, by alpha alone.
            trail->endColor = {color.r, color.g, color.b, 0};
        }
    }
    void SetText(engine::Node* n, const std::string& text) override {
        if (auto* t = n ? n->GetComponent<engine::Text>() : nullptr) t->SetText(text);
    }
    std::string Localized(const std::string& key) override { return engine::Localization::Get().Text(key); }
};

// Override set by SetGameplayLinks, not owned; null selects the built-in ManagerLinks.
GameplayLinks* g_links = nullptr;

}  // namespace

// The defaults are built on the first call and live until the program ends. The choice is made at
// each call, so a reference kept across SetGameplayLinks still points to the earlier object.
GameplayLinks& Links() {
    static ManagerLinks defaults;
    return g_links ? *g_links : defaults;
}

// The caller keeps ownership and must keep the object alive until another pointer is set; null
// brings the defaults back.
void SetGameplayLinks(GameplayLinks* links) {
    g_links = links;
}

// The lambda fills the slots once, on the first call. The returned reference isn't const and the
// object is shared, so a slot replaced by one caller stays replaced for later ones.
GameDialogs& GameDialogs::Get() {
    // Every slot opens its dialog through the dialog port. One that is not available
    // takes the way on (a play dialog) or tells the player (a button's screen).
    static GameDialogs dialogs = [] {
        GameDialogs d;
        // c is passed without a move because the fallback may still need it. If ShowSuccess
        // returns false, c runs at once, so the player goes on to what follows the dialog; an
        // empty c is skipped, since calling an empty std::function throws.
        d.success = [](int levelId, bool hasReward, bool isChallenge, int count, std::function<void()> c) {
            if (!Dialogs().ShowSuccess(levelId, hasReward, isChallenge, count, c) && c) c();
        };
        // With no fail dialog the level restarts straight away. Only item is moved, as the
        // fallback uses restart alone.
        d.fail = [](int levelId, bool hasThorn, std::function<void()> restart,
                    std::function<void(ItemType)> item) {
            if (!Dialogs().ShowFail(levelId, hasThorn, restart, std::move(item)) && restart) restart();
        };
        // The reverse of fail: resume is kept for the fallback and restart is moved, so a pause
        // that can't show its dialog ends at once instead of leaving the game stopped.
        d.pause = [](std::function<void()> resume, std::function<void()> restart) {
            if (!Dialogs().ShowPause(resume, std::move(restart)) && resume) resume();
        };
        // This slot and the next two ignore any result and have no fallback, so the caller learns
        // nothing if the dialog isn't shown.
        d.rate = [] { Dialogs().ShowRate(); };
        d.networkCheck = [] { Dialogs().ShowNetworkCheck(); };
        d.help = [](int page) { Dialogs().ShowHelp(page); };
        // A screen opened by a button has no callback to run, so a false result leads to the
        // not-available message instead of silence.
        d.setting = [] {
            if (!Dialogs().ShowSetting()) Dialogs().ShowNotAvailable();
        };
        d.debug = [] {
            if (!Dialogs().ShowDebug()) Dialogs().ShowNotAvailable();
        };
        d.store = [](ItemType kind) {
            if (!Dialogs().ShowStore(kind)) Dialogs().ShowNotAvailable();
        };
        // The second argument is left empty: this slot gives its callers no way to add a
        // follow-up.
        d.notice = [](const std::string& text) { Dialogs().ShowNotice(text, {}); };
        return d;
    }();
    return dialogs;
}

// Only writes a warning; it neither opens a dialog nor runs a callback, so a caller still has to
// carry on by itself.
void LogDialogMissing(const std::string& name) {
    engine::Log::Warning("dialog not available: " + name);
}

}  // namespace vorbel
