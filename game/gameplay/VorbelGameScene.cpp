/*
 * Runs the play screen: it picks a level, builds it under the play area, hands it to the ShotLoop
 * and turns the attempt's end into recorded progress, an interstitial and a dialog. Start chooses
 * the config before SetupUI, because building, titles and item checks read it. Frames are
 * forwarded to the loop, which reports back through the listener methods. Most restarts load the
 * whole scene again, while RestartInPlace swaps only the level and the attempt. Delayed steps
 * belong to the scene's node, and callbacks that ads or dialogs may run later hold a Ref to it or
 * capture no scene pointer.
 */
#include "game/gameplay/VorbelGameScene.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/core/ports/AdsPort.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/DialogPort.h"
#include "game/core/ports/LevelServicePort.h"
#include "game/core/ports/ProfilePort.h"
#include "game/core/ports/ProgressionPort.h"
#include "game/data/ConfigMan.h"
#include "game/data/Constant.h"
#include "game/gameplay/Aiming.h"
#include "game/gameplay/LevelGenerater.h"
#include "game/gameplay/PlayEffects.h"
#include "game/gameplay/StartBall.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/level/LevelContentJson.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/Utils.h"

namespace vorbel {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Set in Start and cleared in OnDestroy only while it still points to the dying scene, so a scene
// that has started in the meantime keeps its entry.
VorbelGameScene* VorbelGameScene::Instance = nullptr;

namespace {
constexpr const char* kGameScene = "Vorbel_GameScene";
constexpr float kResultToAd = 0.6f;    // win/loss recorded -> interstitial
constexpr float kPayOwedDelay = 0.2f;  // scene start -> rewards an earlier run owed
// When no interstitial is shown, the dialog comes about 0.6 + 0.4 = 1.0 s after the result is
// recorded; a shown one adds its own time between the two waits.
constexpr float kAdToDialog = 0.4f;    // interstitial (or none) -> dialog

void LoadGameScene() {
    engine::Engine::Get().scenes().LoadScene(kGameScene);
}

std::string ShortFloat(float v) {
    return engine::ShortestFloat(v);
}

// A null node or a node without a Text component is skipped, so labels are optional in the scene.
void SetText(Node* n, const std::string& text) {
    if (auto* t = n ? n->GetComponent<engine::Text>() : nullptr) t->SetText(text);
}

// A built-in level from the level table; a level missing from the table keeps its
// number and has no hint line.
LevelConfig BuiltInLevel(int id, const std::string& group) {
    // Returned by value: the new hint line that OnSaveClicked puts into config changes the scene's
    // copy, not the table's record.
    if (const LevelConfig* c = ConfigMan::Instance().GetLevelConfig(id, group)) return *c;
    LevelConfig c;
    c.id = id;
    return c;
}
}  // namespace

void VorbelGameScene::SetActive(Node* n, bool on) {
    if (n) n->SetActive(on);
}

// ----------------------------------------------------------------- start

void VorbelGameScene::Start() {
    Instance = this;
    PlayRun& run = Progression().Run();
    // Must come before SetupUI, whose level build, titles and item lookups all depend on config
    // and serverConfig.
    ChooseLevel();
    if (Utils::IsPad() && ndPlayer) ndPlayer->SetLocalScale(0.75f);
    if (Utils::IsNotchScreen()) {
        auto shift = [](Node* n, float dx) {
            if (n) n->SetAnchoredPosition(n->anchoredPosition() + Vec2{dx, 0});
        };
        // The left group moves right and the right groups move left, so all of them keep clear of
        // the screen's edges.
        shift(ndLeftTopUI, 40);
        shift(ndRightTopUI, -40);
        shift(ndRefresh, -20);
        shift(ndRightCenterUI, -40);
    }
    SetActive(fps, false);
    // On false, LeaveWithNotice has already run, so the rest of the start (guide, offers, owed
    // rewards) is skipped.
    if (!SetupUI()) return;

    if (!run.editor && !Challenge().PlayingChallenge()) {
        // The player level is read when the call fires, not when it is scheduled. The node owns
        // the call, so RestartInPlace, which kills the node's tweens, also cancels a guide that
        // has not appeared yet.
        engine::Tweens::DelayedCall(node(), 0.3f, [this] {
            if (Profile().PlayerLevel() != 1) return;
            const engine::Template* t = engine::TemplateLibrary::Get().Load("Prefabs/HandGuide");
            Node* b = ball();
            if (t && ndGameView) {
                if (Node* guide = t->Instantiate(ndGameView)) {
                    // The ball's local position also fits under the play area when the ball hangs
                    // directly from the level, because BuildAttempt puts the level at the origin
                    // with scale 1.
                    if (b) guide->SetLocalPosition(b->localPosition());
                    guide->SetAsLastSibling();
                    guide->SetLocalScale(1.0f);
                    ndHandGuide = guide;
                }
            }
            // The hand guide shows the move by itself when there is no help dialog.
            Dialogs().ShowHelp(1);
        });
    }
    Ads().RemoveBannerAd("top");
    // True for levels 3, 8, 13 and so on, and only on the level the player has reached. The flag
    // lives in PlayRun, so a scene reload does not repeat the offer.
    if (config.id % 5 == 3 && !run.showedRate && !Profile().Rated() && config.id == Profile().PlayerLevel()) {
        run.showedRate = true;
        Dialogs().ShowRate();  // an offer: none is made while there is no rating dialog
    }
    Progression().CheckDailyBonus();
    // After the counter has shown the stored balance, so that it counts up to the payment;
    // well before any dialog of this run can owe something.
    engine::Tweens::DelayedCall(node(), kPayOwedDelay, [] { Progression().PayRewardsOwed(); });
    if (!Utils::IsNetworkReachable() && !run.showedNetwork) {
        run.showedNetwork = true;
        Dialogs().ShowNetworkCheck();
    }
}

// A challenge takes precedence over the editor, and the editor over normal play. The choice is
// also copied to the run, where code outside the scene can read it.
void VorbelGameScene::ChooseLevel() {
    PlayRun& run = Progression().Run();
    if (Challenge().PlayingChallenge()) {
        serverConfig = Challenge().CurrentChallenge();
        LevelConfig c;
        // With no current challenge the config keeps its defaults; BuildLevelNode then returns
        // null and the scene is left with a notice.
        if (serverConfig) {
            LevelService().AddChallengeLevelCount(serverConfig->_id);
            c.id = serverConfig->_id;
            // Content that does not parse, or has no hints, leaves the hint line empty; whether it
            // can be played is decided later by the level build.
            if (auto content = ParseLevelContent(serverConfig->content); content && content->hints)
                c.hintLines = *content->hints;
        }
        config = c;
    } else if (run.editor) {
        config = BuiltInLevel(run.editorLevel, run.editorGroup);
    } else {
        config = BuiltInLevel(run.currentLevel, "a");
    }
    run.levelConfig = config;
}

// The caller owns the returned node, which has no parent yet. Null means that there is no
// challenge or no level template.
Node* VorbelGameScene::BuildLevelNode() {
    if (Challenge().PlayingChallenge()) {
        if (!serverConfig) return nullptr;
        return LevelGenerater::Instance()
            .GetLevel(serverConfig->content, LevelGeneratorType::Playable)
            .release();
    }
    if (lblLevel) {
        std::string title = engine::Localization::Get().Text("level_num_title");
        // Only the first placeholder is replaced: "Level {0}" with id 12 gives "Level 12". A text
        // without one is shown unchanged.
        if (auto at = title.find("{0}"); at != std::string::npos)
            title.replace(at, 3, std::to_string(config.id));
        SetText(lblLevel, title);
    }
    // A positive testLevelId changes only which template is loaded; title, hint line and progress
    // still follow config.id.
    int n = testLevelId > 0 ? testLevelId : config.id;
    const engine::Template* t =
        engine::TemplateLibrary::Get().Load("Prefabs/Levels/Level " + std::to_string(n));
    if (!t) return nullptr;
    return t->Build().release();
}

// The common way out when no attempt can be made. The flag makes RestartInPlace refuse from now
// on, and step None leaves no attempt running while the other scene loads.
void VorbelGameScene::LeaveWithNotice(const std::string& why) {
    engine::Log::Error("VorbelGameScene: " + why);
    failedToLoad_ = true;
    gameStep = GameStep::None;
    Dialogs().ShowNotice(engine::Localization::Get().Text("level_load_failed"), {});
    // Back to where the level came from, when that scene exists.
    const char* back = Challenge().PlayingChallenge() ? "Vorbel_EditorLevelScene" : "Vorbel_LevelScene";
    auto& scenes = engine::Engine::Get().scenes();
    if (scenes.Has(back)) scenes.LoadScene(back);
}

// Returns false only after LeaveWithNotice has run, so the caller just stops. The trail, visible
// ball and success effect are hidden before the build, since the attempt may switch them on.
bool VorbelGameScene::SetupUI() {
    PlayRun& run = Progression().Run();
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    SetActive(ndSuccessEffect, false);

    if (!ndGameView) {
        LeaveWithNotice("the scene has no play area");
        return false;
    }
    SetActive(ndEditor, run.editor);
    if (!BuildAttempt()) return false;
    SetActive(ndRefresh, false);
    SetActive(ndSetting, true);
    SetActive(spSkinReminder, Progression().ShowSkinReminder());
    RefreshHintTimeLabel();

    SetActive(ndLevelTitle, false);
    SetActive(ndChallengeTitle, false);
    if (Challenge().PlayingChallenge() && serverConfig) {
        SetActive(ndChallengeTitle, true);
        SetText(lblChallengeName, "Author: " + serverConfig->playerName);
        SetText(lblChallengeId, "LV: " + std::to_string(serverConfig->_id));
    } else {
        SetActive(ndLevelTitle, true);
    }
    SetActive(ndServerEditor, Profile().PlayerLevel() >= Progression().GetChallengeLevel());
    SetActive(ndCreateLevel, false);
    return true;
}

// Used by the first start and by RestartInPlace, so whatever has to be set afresh for each attempt
// belongs here and not in SetupUI.
bool VorbelGameScene::BuildAttempt() {
    PlayRun& run = Progression().Run();
    std::unique_ptr<Node> level(BuildLevelNode());
    VorbelLevelComponent* compo = level ? level->GetComponent<VorbelLevelComponent>() : nullptr;
    // Checked before the level joins the scene: unreadable content yields an empty "Level" node
    // without the behaviour, and the unique_ptr destroys that node on return.
    if (!compo) {
        LeaveWithNotice("level " + std::to_string(config.id) + " cannot be built");
        return false;
    }
    Node* levelNode = ndGameView->AddChild(std::move(level));
    levelNode->SetLocalPosition({0, 0, 0});
    levelNode->SetLocalScale(1.0f);
    ShotDef def;
    def.mode = run.editor ? ShotMode::HintRecording : ShotMode::Play;
    def.level = levelNode;
    def.gameView = ndGameView;
    def.dotView = ndDotView;
    def.aimView = ndAimView;
    // The loop's delayed steps, such as the win report, are tied to this node, which lets
    // RestartInPlace cancel them together with the scene's own.
    def.owner = node();
    def.player = ndPlayer;
    def.trail = ndTrail;
    def.listener = this;
    if (!shot.Begin(def)) {
        LeaveWithNotice("level " + std::to_string(config.id) + " has no ball");
        return false;
    }
    // Read after Begin, which initialises the level. The result also tells the restart and fail
    // dialogs whether the level has thorns.
    hasThorn = levelCompo->HasThorn();
    SetActive(ndShield, hasThorn);
    // The editor shows the level's hint line; the recording starts afresh at the shot.
    if (run.editor) DrawHintLines();
    // DrawHintLines has just copied the hint line into dots, so clearing must follow it; the drawn
    // dots stay visible.
    dots.clear();
    DrawLastStartBall();

    // Here an item chosen in the fail or restart dialog takes effect: the dialog's callback stores
    // its use in the profile and reloads the scene, and this build finds it. Unused items are
    // switched off explicitly.
    if (IsItemInUse(ItemType::HINT)) DrawHintLines();
    if (IsItemInUse(ItemType::MAGNET))
        UseMagnet();
    else
        DisableMagnet();
    if (IsItemInUse(ItemType::SHIELD))
        UseShield();
    else
        DisableShield();
    return true;
}

// Puts a new attempt into the running scene without loading it again. Returns false, with nothing
// changed, when the scene failed to load or has no play area; a failed build also gives false.
bool VorbelGameScene::RestartInPlace() {
    if (failedToLoad_ || !ndGameView) return false;
    // Pending steps of the last attempt (the win and fail sequences) go with it.
    engine::Tweens::KillOwnedBy(node());
    // A pause may have stopped time, and the new attempt would then stand still.
    engine::Engine::Get().time().timeScale = 1;
    // At once, so the level's bodies are gone before the new level makes its own.
    if (levelCompo) Node::DestroyImmediate(levelCompo->node());
    shot.Clear();
    // The dot view is the host's, so Clear leaves its dots behind. The loop runs from the last
    // child down because each immediate destroy shortens the list.
    if (ndDotView)
        for (size_t i = ndDotView->childCount(); i-- > 0;) Node::DestroyImmediate(ndDotView->GetChild(i));
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    SetActive(ndSuccessEffect, false);
    SetActive(ndRefresh, false);
    // Lets ShowStartAnim do its work again for the new attempt.
    showedAnim = false;
    return BuildAttempt();
}

void VorbelGameScene::RefreshHintTimeLabel() {
    SetText(lblHintTime, ShortFloat(Progression().Run().hintTime) + "s");
}

// ----------------------------------------------------------------- frame and step

void VorbelGameScene::Update(float dt) {
    shot.Update(dt);
}

void VorbelGameScene::FixedUpdate(float dt) {
    shot.FixedUpdate(dt);
}

void VorbelGameScene::OnDestroy() {
    AudioPlayer::Instance().ClearAll();
    DialogManager::Instance().CloseAll();
    Ads().RemoveBannerAd("top");
    if (Instance == this) Instance = nullptr;
}

// ----------------------------------------------------------------- dots

void VorbelGameScene::DrawHintLines() {
    // Replaces whatever dots held with a copy of the configured line, so a path recorded earlier
    // is lost.
    dots = config.hintLines;
    shot.DrawDots(dots);
}

void VorbelGameScene::DrawLastStartBall() {
    // Hint recording shows the marker even when the item is not in use.
    if (!IsItemInUse(ItemType::REMEMBER) && !Progression().Run().editor) return;
    Node* b = ball();
    if (!b || !b->parent()) return;
    Vec3 p = Progression().Run().lastRememberPos;
    // A zero vector counts as nothing remembered, and the marker goes 90 units up in y from the
    // ball: a ball at (0, -300) gives (0, -210).
    if (p == Vec3{}) p = b->localPosition() + Vec3{0, 90, 0};
    const engine::Template* t = engine::TemplateLibrary::Get().Load("Prefabs/StartBall");
    // Placed under the ball's own parent, so both positions are in the same local space. Without
    // the template, a bare node takes the marker's place.
    Node* marker = t ? t->Instantiate(b->parent()) : Node::Create("StartBall", b->parent());
    if (!marker) return;
    marker->SetLocalPosition(p);
    marker->SetLocalScale(1.0f);
}

// Swaps the menu and item buttons for the restart button. The flag makes repeated calls harmless,
// for instance when a hint is shown first and the shot follows.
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
    if (Progression().Run().editor) return;
    SetActive(ndTrail, false);
    bool hasReward = false;
    // Three kinds of win: a challenge, the level the player has reached, and a replay. Only the
    // second sets hasReward: at player level 12, winning 12 earns it and winning 7 does not.
    if (Challenge().PlayingChallenge() && serverConfig) {
        Progression().GameWinWithChallenge(*serverConfig);
    } else if (config.id == Profile().PlayerLevel()) {
        Progression().GameWin();
        hasReward = true;
    } else {
        Progression().GameWinWithReplay();
    }
    SetActive(ndSuccessEffect, true);
    AudioPlayer::Instance().PlayEffectByKey("firework");
    // The interstitial may finish after the scene is gone; the Ref tells the callback so before it
    // touches any member.
    engine::Ref<Node> self(node());
    engine::Tweens::DelayedCall(node(), kResultToAd, [this, self, hasReward] {
        auto next = [this, self, hasReward] {
            if (!self) return;
            engine::Tweens::DelayedCall(node(), kAdToDialog, [this, hasReward] { ShowWinDialog(hasReward); });
        };
        // A false return means that the callback was not taken over, so it is run here and the win
        // dialog still follows.
        if (!Ads().ShowInterstitial(AdPlace::Pass, next)) next();
    });
}

void VorbelGameScene::ShowWinDialog(bool hasReward) {
    SetActive(ndPlayer, false);
    AudioPlayer::Instance().PlayEffectByKey("level_win");
    AudioPlayer::Instance().VibrateShort();
    // Captures nothing from the scene, so the dialog may call it at any time.
    auto next = [] { Progression().EnterNextLevel(); };
    // Without a win dialog the level still goes on.
    if (!Dialogs().ShowSuccess(config.id, hasReward, Challenge().PlayingChallenge(), Constant::LevelRewards,
                               next))
        next();
}

void VorbelGameScene::TurnToGameLose(Node* obj) {
    shot.Lose(obj);
}

void VorbelGameScene::OnLost(Node* obj) {
    SetActive(ndTrail, false);
    // Done before DeathBurst, which destroys the ball node and its StartBall with it.
    if (StartBall* sb = startBall()) {
        sb->DisableMagnet();
        sb->DisableShield();
    }
    // A lost recording is neither counted nor shown: the scene reloads at once for another try.
    if (Progression().Run().editor) {
        LoadGameScene();
        return;
    }
    effects::DeathBurst(obj);
    AudioPlayer::Instance().PlayEffectByKey("fail");
    AudioPlayer::Instance().VibrateShort();
    // The pointer is null for a built-in level, which is how the loss of a challenge is told
    // apart.
    Progression().GameOver(serverConfig ? &*serverConfig : nullptr);
    engine::Ref<Node> self(node());
    engine::Tweens::DelayedCall(node(), kResultToAd, [this, self] {
        auto next = [this, self] {
            if (!self) return;
            engine::Tweens::DelayedCall(node(), kAdToDialog, [this] {
                // A restart clicked during the wait has set the step to Refresh, and the fail
                // dialog must not open over it.
                if (gameStep == GameStep::End) ShowFailDialog();
            });
        };
        if (!Ads().ShowInterstitial(AdPlace::Pass, next)) next();
    });
}

void VorbelGameScene::ShowFailDialog() {
    SetActive(ndPlayer, false);
    // The callbacks get a copy of the id instead of this, since the dialog may run them when the
    // scene no longer exists.
    const int id = config.id;
    auto restart = [] { LoadGameScene(); };
    auto withItem = [id](ItemType item) {
        // Stored before the load, because the new scene reads item use while it builds the
        // attempt.
        Profile().SetItemUse(item, Challenge().PlayingChallenge(), id, true);
        LoadGameScene();
    };
    // Without a fail dialog the level is played again.
    if (!Dialogs().ShowFail(id, hasThorn, restart, withItem)) restart();
}

// ----------------------------------------------------------------- items

bool VorbelGameScene::IsItemInUse(ItemType type) {
    // Use is looked up per level; the challenge flag goes along because a challenge's _id and a
    // built-in level number may be equal.
    return Profile().IsItemUse(type, Challenge().PlayingChallenge(), config.id);
}

void VorbelGameScene::ShowHint() {
    DrawHintLines();
    ShowStartAnim();
}

// Items taken from a dialog act on the running attempt at once, without a reload. Other types
// change nothing here.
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
    // Without a ball there is nothing to switch, so the item calls may come at any step.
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
    AudioPlayer::Instance().PlayEffectByKey("button");
    SetActive(ndTrail, false);
    SetActive(ndPlayer, false);
    // Must be asked before the next line overwrites the step: only a restart during the flight is
    // reported, not one made while aiming.
    if (gameStep == GameStep::Start) Progression().OnRefresh();
    gameStep = GameStep::Refresh;
    bool challenge = Challenge().PlayingChallenge();
    int id = config.id;
    engine::Ref<Node> self(node());
    bool offered =
        Progression().ShowItemPop(id, challenge, hasThorn, [self, id, challenge](bool used, ItemType item) {
            // The choice is stored even if the scene has gone by the time the dialog answers; only
            // the reload needs a living scene.
            if (used) Profile().SetItemUse(item, challenge, id, true);
            if (self) VorbelGameScene::ReloadAfterRestartStatic();
        });
    if (!offered) ReloadAfterRestart();
}

void VorbelGameScene::ReloadAfterRestart() {
    ReloadAfterRestartStatic();
}

// Static, so the dialog's callback needs no scene object. Nothing waits for the interstitial here,
// hence the null callback.
void VorbelGameScene::ReloadAfterRestartStatic() {
    LoadGameScene();
    Ads().ShowInterstitial(AdPlace::Pass, nullptr);
}

void VorbelGameScene::OnPauseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    ShowPause();
}

void VorbelGameScene::ShowPause() {
    shot.Pause();
    engine::Ref<Node> self(node());
    auto resume = [this, self] {
        // The time scale belongs to the engine and not to the scene, so it has to be restored even
        // when the paused scene is gone.
        if (self)
            shot.Resume();
        else
            engine::Engine::Get().time().timeScale = 1;
    };
    auto restart = [this, self] {
        // Comes first because each way out of this callback needs running time, including the one
        // where the scene no longer exists.
        engine::Engine::Get().time().timeScale = 1;
        if (self && WinPending()) {
            // A won attempt is not restarted: it goes on to its result.
            shot.Resume();
            return;
        }
        // A restart gives up the attempt, which counts as lost, unless it was lost already
        // (paused between the loss and its fail dialog): one loss is counted once.
        if (self && shot.Current() != GameStep::End)
            Progression().GameOver(serverConfig ? &*serverConfig : nullptr);
        LoadGameScene();
    };
    // Without a pause dialog the level is not left frozen.
    if (!Dialogs().ShowPause(resume, restart)) resume();
}

void VorbelGameScene::OnSettingClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    const bool opened = Constant::IsDebug ? Dialogs().ShowDebug() : Dialogs().ShowSetting();
    if (!opened) Dialogs().ShowNotAvailable();
}

void VorbelGameScene::OnEditorClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (!Challenge().OpenLobby()) Dialogs().ShowNotAvailable();
}

void VorbelGameScene::OnLevelClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    engine::Engine::Get().scenes().LoadScene("Vorbel_LevelScene");
}

void VorbelGameScene::OnSkinClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (!Dialogs().ShowStore(ItemType::SKIN)) Dialogs().ShowNotAvailable();
    // The reminder goes away after one click, whether or not the store could be opened.
    SetActive(spSkinReminder, false);
    Profile().SetClickedSkin();
}

void VorbelGameScene::OnHomeClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    engine::Engine::Get().scenes().LoadScene("EditorScene");
}

void VorbelGameScene::OnSaveClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // After a recorded flight dots holds its path, which becomes the level's hint line.
    config.hintLines = dots;
    Progression().SaveHintLine(config);
}

void VorbelGameScene::OnNextClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // ChooseLevel reads this number when the scene loads again, so 7 becomes 8 and level 8 is
    // built.
    Progression().Run().editorLevel += 1;
    LoadGameScene();
}

void VorbelGameScene::OnAddTimeClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // The value is kept in the run and so survives reloads. Going from 1 to 1.5 changes the label
    // to "1.5s".
    Progression().Run().hintTime += 0.5f;
    RefreshHintTimeLabel();
}

void VorbelGameScene::OnSubTimeClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Progression().Run().hintTime -= 0.5f;
    RefreshHintTimeLabel();
}

}  // namespace vorbel
