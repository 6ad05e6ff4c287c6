#include "game/gameplay/VorbelGameScene.h"
#include "game/progression/GameMan.h"

#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/gameplay/Aiming.h"
#include "game/gameplay/GameDialogs.h"
#include "game/gameplay/PlayEffects.h"
#include "game/gameplay/StartBall.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/level/LevelContentJson.h"
#include "game/level/LevelGenerater.h"

namespace vorbel {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

VorbelGameScene* VorbelGameScene::Instance = nullptr;

namespace {
constexpr const char* kGameScene = "Vorbel_GameScene";
constexpr float kResultToAd = 0.6f;  // win/loss recorded -> interstitial
constexpr float kAdToDialog = 0.4f;  // interstitial (or none) -> dialog

void LoadGameScene() {
    engine::Engine::Get().scenes().LoadScene(kGameScene);
}

std::string ShortFloat(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, r.ptr);
}
}  // namespace

void VorbelGameScene::SetActive(Node* n, bool on) {
    if (n) n->SetActive(on);
}

// ----------------------------------------------------------------- start

void VorbelGameScene::Start() {
    Instance = this;
    GameplayLinks& links = Links();
    auto& progress = GameMan::Instance();
    ChooseLevel();
    if (links.IsPad() && ndPlayer) ndPlayer->SetLocalScale(0.75f);
    if (links.IsNotchScreen()) {
        auto shift = [](Node* n, float dx) {
            if (n) n->SetAnchoredPosition(n->anchoredPosition() + Vec2{dx, 0});
        };
        shift(ndLeftTopUI, 40);
        shift(ndRightTopUI, -40);
        shift(ndRefresh, -20);
        shift(ndRightCenterUI, -40);
    }
    SetActive(fps, false);
    if (!SetupUI()) return;

    if (!progress.editor && !links.PlayingChallenge()) {
        engine::Tweens::DelayedCall(node(), 0.3f, [this] {
            if (Links().PlayerLevel() != 1) return;
            const engine::Template* t = engine::TemplateLibrary::Get().Load("Prefabs/HandGuide");
            Node* b = ball();
            if (t && ndGameView) {
                if (Node* guide = t->Instantiate(ndGameView)) {
                    if (b) guide->SetLocalPosition(b->localPosition());
                    guide->SetAsLastSibling();
                    guide->SetLocalScale(1.0f);
                    ndHandGuide = guide;
                }
            }
            if (auto& help = GameDialogs::Get().help)
                help(1);
            else
                LogDialogMissing("VorbelHelpComponent");
        });
    }
    links.RemoveBannerAd("top");
    if (config.id % 5 == 3 && !progress.showedRate && !links.Rated() && config.id == links.PlayerLevel()) {
        progress.showedRate = true;
        if (auto& rate = GameDialogs::Get().rate)
            rate();
        else
            LogDialogMissing("VorbelRateComponent");
    }
    links.CheckDailyBonus();
    if (!links.HasNetwork() && !progress.showedNetwork) {
        progress.showedNetwork = true;
        if (auto& net = GameDialogs::Get().networkCheck)
            net();
        else
            LogDialogMissing("NetworkCheckComponent");
    }
}

void VorbelGameScene::ChooseLevel() {
    GameplayLinks& links = Links();
    auto& progress = GameMan::Instance();
    if (links.PlayingChallenge()) {
        serverConfig = links.CurrentChallenge();
        LevelConfig c;
        if (serverConfig) {
            links.AddChallengeLevelCount(serverConfig->_id);
            c.id = serverConfig->_id;
            if (auto content = ParseLevelContent(serverConfig->content); content && content->hints)
                c.hintLines = *content->hints;
        }
        config = c;
    } else if (progress.editor) {
        config = links.GetLevelConfig(progress.editorLevel, progress.editorGroup);
    } else {
        config = links.GetLevelConfig(progress.currentLevel, "a");
    }
    progress.levelConfig = config;
}

Node* VorbelGameScene::BuildLevelNode() {
    GameplayLinks& links = Links();
    if (links.PlayingChallenge()) {
        if (!serverConfig) return nullptr;
        return LevelGenerater::Instance()
            .GetLevel(serverConfig->content, LevelGeneratorType::Playable)
            .release();
    }
    if (lblLevel) {
        std::string title = links.Localized("level_num_title");
        if (auto at = title.find("{0}"); at != std::string::npos)
            title.replace(at, 3, std::to_string(config.id));
        links.SetText(lblLevel, title);
    }
    int n = testLevelId > 0 ? testLevelId : config.id;
    const engine::Template* t =
        engine::TemplateLibrary::Get().Load("Prefabs/Levels/Level " + std::to_string(n));
    if (!t) return nullptr;
    return t->Build().release();
}

void VorbelGameScene::LeaveWithNotice(const std::string& why) {
    engine::Log::Error("VorbelGameScene: " + why);
    failedToLoad_ = true;
    gameStep = GameStep::None;
    GameplayLinks& links = Links();
    if (auto& notice = GameDialogs::Get().notice)
        notice(links.Localized("level_load_failed"));
    else
        LogDialogMissing("notice");
    // Back to where the level came from, when that scene exists.
    const char* back = links.PlayingChallenge() ? "Vorbel_EditorLevelScene" : "Vorbel_LevelScene";
    auto& scenes = engine::Engine::Get().scenes();
    if (scenes.Has(back)) scenes.LoadScene(back);
}

bool VorbelGameScene::SetupUI() {
    GameplayLinks& links = Links();
    auto& progress = GameMan::Instance();
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    SetActive(ndSuccessEffect, false);

    if (!ndGameView) {
        LeaveWithNotice("the scene has no play area");
        return false;
    }
    SetActive(ndEditor, progress.editor);
    if (!BuildAttempt()) return false;
    SetActive(ndRefresh, false);
    SetActive(ndSetting, true);
    SetActive(spSkinReminder, links.ShowSkinReminder());
    RefreshHintTimeLabel();

    SetActive(ndLevelTitle, false);
    SetActive(ndChallengeTitle, false);
    if (links.PlayingChallenge() && serverConfig) {
        SetActive(ndChallengeTitle, true);
        links.SetText(lblChallengeName, "Author: " + serverConfig->playerName);
        links.SetText(lblChallengeId, "LV: " + std::to_string(serverConfig->_id));
    } else {
        SetActive(ndLevelTitle, true);
    }
    SetActive(ndServerEditor, links.PlayerLevel() >= links.GetChallengeLevel());
    SetActive(ndCreateLevel, false);
    return true;
}

bool VorbelGameScene::BuildAttempt() {
    GameplayLinks& links = Links();
    auto& progress = GameMan::Instance();
    std::unique_ptr<Node> level(BuildLevelNode());
    VorbelLevelComponent* compo = level ? level->GetComponent<VorbelLevelComponent>() : nullptr;
    if (!compo) {
        LeaveWithNotice("level " + std::to_string(config.id) + " cannot be built");
        return false;
    }
    Node* levelNode = ndGameView->AddChild(std::move(level));
    levelNode->SetLocalPosition({0, 0, 0});
    levelNode->SetLocalScale(1.0f);
    ShotDef def;
    def.mode = progress.editor ? ShotMode::HintRecording : ShotMode::Play;
    def.level = levelNode;
    def.gameView = ndGameView;
    def.dotView = ndDotView;
    def.aimView = ndAimView;
    def.owner = node();
    def.player = ndPlayer;
    def.trail = ndTrail;
    def.listener = this;
    if (!shot.Begin(def)) {
        LeaveWithNotice("level " + std::to_string(config.id) + " has no ball");
        return false;
    }
    hasThorn = levelCompo->HasThorn();
    SetActive(ndShield, hasThorn);
    // The editor shows the level's hint line; the recording starts afresh at the shot.
    if (progress.editor) DrawHintLines();
    dots.clear();
    DrawLastStartBall();

    bool challenge = links.PlayingChallenge();
    if (links.IsItemUse(ItemType::HINT, challenge, config.id)) DrawHintLines();
    if (links.IsItemUse(ItemType::MAGNET, challenge, config.id))
        UseMagnet();
    else
        DisableMagnet();
    if (links.IsItemUse(ItemType::SHIELD, challenge, config.id))
        UseShield();
    else
        DisableShield();
    return true;
}

bool VorbelGameScene::RestartInPlace() {
    if (failedToLoad_ || !ndGameView) return false;
    // Pending steps of the last attempt (the win and fail sequences) go with it.
    engine::Tweens::KillOwnedBy(node());
    engine::Engine::Get().time().timeScale = 1;
    // At once, so the level's bodies are gone before the new level makes its own.
    if (levelCompo) Node::DestroyImmediate(levelCompo->node());
    shot.Clear();
    if (ndDotView)
        for (size_t i = ndDotView->childCount(); i-- > 0;) Node::DestroyImmediate(ndDotView->GetChild(i));
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    SetActive(ndSuccessEffect, false);
    SetActive(ndRefresh, false);
    showedAnim = false;
    return BuildAttempt();
}

void VorbelGameScene::RefreshHintTimeLabel() {
    if (lblHintTime) Links().SetText(lblHintTime, ShortFloat(GameMan::Instance().hintTime) + "s");
}

// ----------------------------------------------------------------- frame and step

void VorbelGameScene::Update(float dt) {
    shot.Update(dt);
}

void VorbelGameScene::FixedUpdate(float dt) {
    shot.FixedUpdate(dt);
}

void VorbelGameScene::OnDestroy() {
    GameplayLinks& links = Links();
    links.ClearAllSounds();
    links.CloseAllDialogs();
    links.RemoveBannerAd("top");
    if (Instance == this) Instance = nullptr;
}

// ----------------------------------------------------------------- dots

void VorbelGameScene::DrawHintLines() {
    dots = config.hintLines;
    shot.DrawDots(dots);
}

void VorbelGameScene::DrawLastStartBall() {
    if (!IsItemInUse(ItemType::REMEMBER) && !GameMan::Instance().editor) return;
    Node* b = ball();
    if (!b || !b->parent()) return;
    Vec3 p = GameMan::Instance().lastRememberPos;
    if (p == Vec3{}) p = b->localPosition() + Vec3{0, 90, 0};
    const engine::Template* t = engine::TemplateLibrary::Get().Load("Prefabs/StartBall");
    Node* marker = t ? t->Instantiate(b->parent()) : Node::Create("StartBall", b->parent());
    if (!marker) return;
    marker->SetLocalPosition(p);
    marker->SetLocalScale(1.0f);
}

void VorbelGameScene::ShowStartAnim() {
    if (showedAnim) return;
    showedAnim = true;
    for (Node* n : {ndSkin, ndRemember, ndHint, ndLevels, ndSetting, ndDiamonds, ndServerEditor,
                    ndCreateLevel, ndShield, ndMagnet})
        SetActive(n, false);
    SetActive(ndRefresh, true);
    if (Node* guide = ndHandGuide.get()) guide->SetActive(false);
}

// ----------------------------------------------------------------- end of the attempt

void VorbelGameScene::CheckGameOver() {
    shot.CheckGameOver();
}

void VorbelGameScene::OnMeetObstacle(Vec2 worldPos) {
    shot.OnMeetObstacle(worldPos);
}

void VorbelGameScene::OnDestroyBalloon(Node* n) {
    shot.OnDestroyBalloon(n);
}

void VorbelGameScene::OnGameSuccess() {
    shot.Win();
}

void VorbelGameScene::OnLastBalloon() {
    // The attempt is won: a restart now would lose the win or skip its payment.
    if (WinPending()) SetActive(ndRefresh, false);
}

bool VorbelGameScene::WinPending() const {
    // Hint recording records no win: there a restart is the way to record again.
    return shot.Current() == GameStep::Win && shot.def().mode != ShotMode::HintRecording;
}

void VorbelGameScene::TurnToGameWin() {
    GameplayLinks& links = Links();
    if (GameMan::Instance().editor) return;
    SetActive(ndTrail, false);
    bool hasReward = false;
    if (links.PlayingChallenge() && serverConfig) {
        links.GameWinWithChallenge(*serverConfig);
    } else if (config.id == links.PlayerLevel()) {
        links.GameWin();
        hasReward = true;
    } else {
        links.GameWinWithReplay();
    }
    SetActive(ndSuccessEffect, true);
    links.PlayEffect("firework");
    engine::Ref<Node> self(node());
    engine::Tweens::DelayedCall(node(), kResultToAd, [this, self, hasReward] {
        auto next = [this, self, hasReward] {
            if (!self) return;
            engine::Tweens::DelayedCall(node(), kAdToDialog, [this, hasReward] { ShowWinDialog(hasReward); });
        };
        if (!Links().ShowInterstitial(AdPlace::Pass, next)) next();
    });
}

void VorbelGameScene::ShowWinDialog(bool hasReward) {
    GameplayLinks& links = Links();
    SetActive(ndPlayer, false);
    links.PlayEffect("level_win");
    links.VibrateShort();
    if (auto& success = GameDialogs::Get().success)
        success(config.id, hasReward, links.PlayingChallenge(), links.LevelRewards(),
                [] { Links().EnterNextLevel(); });
    else
        LogDialogMissing("VorbelSuccessComponent");
}

void VorbelGameScene::TurnToGameLose(Node* obj) {
    shot.Lose(obj);
}

void VorbelGameScene::OnLost(Node* obj) {
    GameplayLinks& links = Links();
    SetActive(ndTrail, false);
    if (StartBall* sb = startBall()) {
        sb->DisableMagnet();
        sb->DisableShield();
    }
    if (GameMan::Instance().editor) {
        LoadGameScene();
        return;
    }
    effects::DeathBurst(obj);
    links.PlayEffect("fail");
    links.VibrateShort();
    links.GameOver(serverConfig ? &*serverConfig : nullptr);
    engine::Ref<Node> self(node());
    engine::Tweens::DelayedCall(node(), kResultToAd, [this, self] {
        auto next = [this, self] {
            if (!self) return;
            engine::Tweens::DelayedCall(node(), kAdToDialog, [this] {
                if (gameStep == GameStep::End) ShowFailDialog();
            });
        };
        if (!Links().ShowInterstitial(AdPlace::Pass, next)) next();
    });
}

void VorbelGameScene::ShowFailDialog() {
    SetActive(ndPlayer, false);
    auto& fail = GameDialogs::Get().fail;
    if (!fail) {
        LogDialogMissing("VorbelFailComponent");
        return;
    }
    int id = config.id;
    fail(
        id, hasThorn, [] { LoadGameScene(); },
        [id](ItemType item) {
            Links().SetItemUse(item, Links().PlayingChallenge(), id, true);
            LoadGameScene();
        });
}

// ----------------------------------------------------------------- items

bool VorbelGameScene::IsItemInUse(ItemType type) {
    return Links().IsItemUse(type, Links().PlayingChallenge(), config.id);
}

void VorbelGameScene::ShowHint() {
    DrawHintLines();
    ShowStartAnim();
}

void VorbelGameScene::OnItem(ItemType item) {
    switch (item) {
        case ItemType::HINT:
            ShowHint();
            break;
        case ItemType::REMEMBER:
            UseRemember();
            break;
        case ItemType::MAGNET:
            UseMagnet();
            break;
        case ItemType::SHIELD:
            UseShield();
            break;
        default:
            break;
    }
}

void VorbelGameScene::UseRemember() {
    DrawLastStartBall();
}

void VorbelGameScene::UseMagnet() {
    if (StartBall* sb = startBall()) sb->EnableMagnet();
}
void VorbelGameScene::DisableMagnet() {
    if (StartBall* sb = startBall()) sb->DisableMagnet();
}
void VorbelGameScene::UseShield() {
    if (StartBall* sb = startBall()) sb->EnableShield();
}
void VorbelGameScene::DisableShield() {
    if (StartBall* sb = startBall()) sb->DisableShield();
}

// ----------------------------------------------------------------- buttons

void VorbelGameScene::OnRefreshClicked() {
    // Once the last balloon has popped the attempt is won; its sequence runs to the end.
    if (WinPending()) return;
    GameplayLinks& links = Links();
    links.PlayEffect("button");
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    if (gameStep == GameStep::Start) links.OnRefresh();
    gameStep = GameStep::Refresh;
    bool challenge = links.PlayingChallenge();
    int id = config.id;
    engine::Ref<Node> self(node());
    bool offered =
        links.ShowItemPop(id, challenge, hasThorn, [self, id, challenge](bool used, ItemType item) {
            if (used) Links().SetItemUse(item, challenge, id, true);
            if (self) VorbelGameScene::ReloadAfterRestartStatic();
        });
    if (!offered) ReloadAfterRestart();
}

void VorbelGameScene::ReloadAfterRestart() {
    ReloadAfterRestartStatic();
}

void VorbelGameScene::ReloadAfterRestartStatic() {
    LoadGameScene();
    Links().ShowInterstitial(AdPlace::Pass, nullptr);
}

void VorbelGameScene::ShowPause() {
    shot.Pause();
    auto& pause = GameDialogs::Get().pause;
    engine::Ref<Node> self(node());
    auto resume = [this, self] {
        if (self)
            shot.Resume();
        else
            engine::Engine::Get().time().timeScale = 1;
    };
    auto restart = [this, self] {
        engine::Engine::Get().time().timeScale = 1;
        if (self && WinPending()) {
            // A won attempt is not restarted: it goes on to its result.
            shot.Resume();
            return;
        }
        if (self) Links().GameOver(serverConfig ? &*serverConfig : nullptr);
        LoadGameScene();
    };
    if (pause)
        pause(resume, restart);
    else
        LogDialogMissing("PauseComponent");
}

void VorbelGameScene::OnSettingClicked() {
    Links().PlayEffect("button");
    auto& d = GameDialogs::Get();
    if (Links().IsDebug()) {
        if (d.debug)
            d.debug();
        else
            LogDialogMissing("VorbelDebugComponent");
    } else {
        if (d.setting)
            d.setting();
        else
            LogDialogMissing("SettingComponent");
    }
}

void VorbelGameScene::OnEditorClicked() {
    Links().PlayEffect("button");
    engine::Engine::Get().scenes().LoadScene("Vorbel_EditorLevelScene");
}

void VorbelGameScene::OnLevelClicked() {
    Links().PlayEffect("button");
    engine::Engine::Get().scenes().LoadScene("Vorbel_LevelScene");
}

void VorbelGameScene::OnSkinClicked() {
    Links().PlayEffect("button");
    if (auto& store = GameDialogs::Get().store)
        store(ItemType::SKIN);
    else
        LogDialogMissing("VorbelStoreComponent");
    SetActive(spSkinReminder, false);
    Links().SetClickedSkin();
}

void VorbelGameScene::OnHomeClicked() {
    Links().PlayEffect("button");
    engine::Engine::Get().scenes().LoadScene("EditorScene");
}

void VorbelGameScene::OnSaveClicked() {
    Links().PlayEffect("button");
    config.hintLines = dots;
    Links().SaveHintLine(config);
}

void VorbelGameScene::OnNextClicked() {
    GameMan::Instance().editorLevel += 1;
    LoadGameScene();
}

void VorbelGameScene::OnAddTimeClicked() {
    GameMan::Instance().hintTime += 0.5f;
    RefreshHintTimeLabel();
}

void VorbelGameScene::OnSubTimeClicked() {
    GameMan::Instance().hintTime -= 0.5f;
    RefreshHintTimeLabel();
}

}  // namespace vorbel
