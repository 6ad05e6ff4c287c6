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
#include "game/gameplay/LevelGenerater.h"
#include "game/gameplay/PlayEffects.h"
#include "game/gameplay/StartBall.h"
#include "game/gameplay/VorbelLevelComponent.h"
#include "game/level/LevelContentJson.h"

namespace vorbel {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

VorbelGameScene* VorbelGameScene::Instance = nullptr;

namespace {
constexpr const char* kGameScene = "Vorbel_GameScene";
constexpr float kWinToResult = 1.0f;  // last balloon -> win recorded
constexpr float kResultToAd = 0.6f;   // win/loss recorded -> interstitial
constexpr float kAdToDialog = 0.4f;   // interstitial (or none) -> dialog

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

Node* VorbelGameScene::ball() const {
    engine::Rigidbody2D* rb = playerRb.get();
    return rb ? rb->node() : nullptr;
}

StartBall* VorbelGameScene::startBall() const {
    Node* b = ball();
    return b ? b->GetComponent<StartBall>() : nullptr;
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
    gameStep = GameStep::Aim;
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
    std::unique_ptr<Node> level(BuildLevelNode());
    VorbelLevelComponent* compo = level ? level->GetComponent<VorbelLevelComponent>() : nullptr;
    if (!compo) {
        LeaveWithNotice("level " + std::to_string(config.id) + " cannot be built");
        return false;
    }
    Node* levelNode = ndGameView->AddChild(std::move(level));
    levelNode->SetLocalPosition({0, 0, 0});
    levelNode->SetLocalScale(1.0f);
    compo->Init();
    levelCompo = compo;
    playerRb = compo->GetStartRigidBody();
    Node* b = ball();
    if (!b) {
        levelCompo = nullptr;
        LeaveWithNotice("level " + std::to_string(config.id) + " has no ball");
        return false;
    }
    hasThorn = compo->HasThorn();
    SetActive(ndShield, hasThorn);

    if (const engine::Template* tag = engine::TemplateLibrary::Get().Load("Prefabs/LevelItems/StartTag")) {
        ndStartBall = tag->Instantiate(ndGameView);
    }
    if (!ndStartBall) ndStartBall = Node::Create("StartTag", ndGameView);
    ndStartBall->SetLocalPosition(b->localPosition());
    ndStartBall->SetAsFirstSibling();
    ndStartBall->SetLocalScale(1.0f);

    lastDrawPos = b->localPosition();
    b->SetAsLastSibling();
    playerRb->SetContinuous(true);

    dotPrefab = engine::TemplateLibrary::Get().Load("Prefabs/Dot");
    linePrefab = engine::TemplateLibrary::Get().Load("Prefabs/Line");
    if (progress.editor) {
        SetActive(ndEditor, true);
        DrawHintLines();
    } else {
        SetActive(ndEditor, false);
    }
    dots.clear();
    DrawLastStartBall();
    SetActive(ndRefresh, false);
    SetActive(ndSetting, true);
    SetActive(spSkinReminder, links.ShowSkinReminder());
    gameRect = aiming::GrowBounds(ndGameView->rect());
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

void VorbelGameScene::RefreshHintTimeLabel() {
    if (lblHintTime) Links().SetText(lblHintTime, ShortFloat(GameMan::Instance().hintTime) + "s");
}

// ----------------------------------------------------------------- frame and step

void VorbelGameScene::Update(float dt) {
    if (gameStep == GameStep::Aim) {
        if (!Links().HasDialog()) StartTouch();
    } else if (gameStep == GameStep::Start) {
        if (!Links().HasDialog()) {
            elpasedTime += dt;
            StartTouch();
            CheckGameOver();
        }
    }
}

void VorbelGameScene::FixedUpdate(float dt) {
    fixedElpasedTime += dt;
    if (gameStep == GameStep::Start) {
        if (GameMan::Instance().editor) RecordPath();
        if (levelCompo) levelCompo->OnUpdate(dt);
    } else if (gameStep == GameStep::Aim) {
        if (levelCompo) levelCompo->OnUpdate(dt);
    }
}

void VorbelGameScene::RecordPath() {
    Node* b = ball();
    if (!b) return;
    if (elpasedTime - hintStartTime > GameMan::Instance().hintTime) return;
    Vec3 pos = b->localPosition();
    if (!aiming::ShouldRecord(pos, lastDrawPos, fixedElpasedTime, lastDotTime)) return;
    lastDotTime = fixedElpasedTime;
    lastDrawPos = pos;
    DrawDotLocal(pos);
    dots.push_back(aiming::Truncate(pos));
}

void VorbelGameScene::OnDestroy() {
    GameplayLinks& links = Links();
    links.ClearAllSounds();
    links.CloseAllDialogs();
    links.RemoveBannerAd("top");
    if (Instance == this) Instance = nullptr;
}

// ----------------------------------------------------------------- touches

void VorbelGameScene::StartTouch() {
    aiming::DispatchTouches(
        hasTouch, [this](Vec2 p) { return TouchBegan(p); }, [this](Vec2 p) { TouchMoved(p); },
        [this] { TouchEnded(); });
}

bool VorbelGameScene::TouchBegan(Vec2 screen) {
    const engine::Input& input = engine::Engine::Get().input();
    // The control test uses the first finger, as touch devices report it.
    Vec2 probe = input.touchCount() > 0 ? input.GetTouch(0).position : screen;
    if (input.IsPointerOverControl(probe)) return false;
    if (gameStep != GameStep::Aim) return true;
    ShowStartAnim();
    if (auto* rb = playerRb.get()) rb->SetBodyType(engine::BodyType::Static);
    startTouchLocation = aiming::ScreenToLocal(ndGameView, screen);
    return true;
}

void VorbelGameScene::TouchMoved(Vec2 screen) {
    if (gameStep != GameStep::Aim) return;
    Node* b = ball();
    if (!b || !ndStartBall) return;
    Vec2 delta = aiming::ScreenToLocal(ndGameView, screen) - startTouchLocation;
    Vec2 mark = ndStartBall->localPosition().xy();
    Vec2 end = aiming::DragEnd(mark, delta, static_cast<float>(LINE_LEN));
    b->SetLocalPosition({end.x, end.y, 0});
    DrawShootAimLine(GetVelocity());
    CreateLine(mark, end);
}

void VorbelGameScene::TouchEnded() {
    if (gameStep != GameStep::Aim) return;
    Node* b = ball();
    engine::Rigidbody2D* rb = playerRb.get();
    if (!b || !rb) return;
    ClearLine();
    Vec3 v = GetVelocity();
    rb->SetBodyType(engine::BodyType::Dynamic);
    rb->SetVelocity(v.xy());
    if (StartBall* sb = startBall()) sb->Shoot(LINE_MULTI);
    bool editor = GameMan::Instance().editor;
    if (editor) dots.clear();
    RemoveDotView();
    RemoveAimView();
    gameStep = GameStep::Start;
    hintStartTime = elpasedTime;
    if (editor) {
        lastDotTime = fixedElpasedTime;
        lastDrawPos = b->localPosition();
        DrawDotLocal(lastDrawPos);
        dots.push_back(aiming::Truncate(lastDrawPos));
    }
    GameMan::Instance().lastRememberPos = b->localPosition();
    SetActive(ndStartBall, false);
}

Vec3 VorbelGameScene::GetVelocity() const {
    Node* b = ball();
    if (!b || !ndStartBall) return {};
    return aiming::GetVelocity(ndStartBall->localPosition(), b->localPosition(), static_cast<float>(LINE_LEN),
                               LINE_MULTI);
}

float VorbelGameScene::GetAngle(Vec2 start, Vec2 end) {
    return aiming::GetAngle(start, end);
}

void VorbelGameScene::DrawShootAimLine(Vec3 velocity) {
    RemoveAimView();
    Node* b = ball();
    if (!b || !ndStartBall) return;
    float g = engine::PhysicsWorld::Get().gravity().y;
    for (const Vec3& p : aiming::AimDotPositions(velocity, ndStartBall->position(), b->position(), g))
        DrawAimWorld(p, aiming::kAimDotScale);
}

void VorbelGameScene::CreateLine(Vec2 start, Vec2 end) {
    Node* b = ball();
    if (!b || !b->parent()) return;
    line = aiming::PlaceLine(line.get(), linePrefab, b->parent(), start, end);
}

void VorbelGameScene::ClearLine() {
    if (Node* l = line.get()) Node::Destroy(l);
    line.reset();
}

void VorbelGameScene::DrawHintLines() {
    dots = config.hintLines;
    for (const PointConfig& p : dots) DrawDotLocal({static_cast<float>(p.x), static_cast<float>(p.y), 0});
}

void VorbelGameScene::DrawDotLocal(Vec3 localPosition) {
    if (!ndDotView) return;
    Node* dot = dotPrefab ? dotPrefab->Instantiate(ndDotView) : Node::Create("Dot", ndDotView);
    if (!dot) return;
    dot->SetLocalPosition(localPosition);
    dot->SetLocalScale(1.0f);
}

void VorbelGameScene::DrawDot(Vec3 worldPosition) {
    if (!ndDotView) return;
    DrawDotLocal(ndDotView->InverseTransformPoint(worldPosition));
}

void VorbelGameScene::DrawAimWorld(Vec3 worldPosition, float scale) {
    if (!ndAimView) return;
    Node* dot = nullptr;
    if (cacheAimDots.empty()) {
        dot = dotPrefab ? dotPrefab->Instantiate(ndAimView) : Node::Create("Dot", ndAimView);
        if (!dot) return;
        dot->SetLocalScale(scale);
    } else {
        dot = cacheAimDots.back();
        cacheAimDots.pop_back();
        dot->SetActive(true);
    }
    dot->SetPosition(worldPosition);
}

void VorbelGameScene::RemoveDotView() {
    if (!ndDotView) return;
    for (size_t i = ndDotView->childCount(); i-- > 0;) Node::Destroy(ndDotView->GetChild(i));
}

void VorbelGameScene::RemoveAimView() {
    if (!ndAimView) return;
    for (size_t i = ndAimView->childCount(); i-- > 0;) {
        Node* dot = ndAimView->GetChild(i);
        // A dot already hidden is already in the pool; pooling it twice would hand the
        // same node out twice.
        if (!dot->activeSelf()) continue;
        cacheAimDots.push_back(dot);
        dot->SetActive(false);
    }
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
    Node* b = ball();
    if (aiming::LeftPlayBounds(gameRect, b, levelCompo)) TurnToGameLose(b);
}

void VorbelGameScene::OnMeetObstacle(Vec2 worldPos) {
    effects::ContactSparks(ball(), worldPos);
}

void VorbelGameScene::OnDestroyBalloon(Node* n) {
    if (levelCompo) levelCompo->DestroyBalloon(n);
}

void VorbelGameScene::OnGameSuccess() {
    if (gameStep != GameStep::Start) return;
    gameStep = GameStep::Win;
    aiming::FreezeBall(startBall(), playerRb.get());
    engine::Tweens::DelayedCall(node(), kWinToResult, [this] { TurnToGameWin(); });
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
    engine::Log::Info("TurnToGameLose");
    if (gameStep != GameStep::Start) return;
    GameplayLinks& links = Links();
    SetActive(ndTrail, false);
    if (StartBall* sb = startBall()) {
        sb->DisableMagnet();
        sb->DisableShield();
    }
    gameStep = GameStep::End;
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
    engine::Engine::Get().time().timeScale = 0;
    gameStep = GameStep::Pause;
    auto& pause = GameDialogs::Get().pause;
    engine::Ref<Node> self(node());
    auto resume = [this, self] {
        engine::Engine::Get().time().timeScale = 1;
        if (self) gameStep = GameStep::Start;
    };
    auto restart = [this, self] {
        engine::Engine::Get().time().timeScale = 1;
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
