#include "game/screens/LoadingScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quality.h"
#include "engine/i18n/Localization.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/time/Ease.h"
#include "game/core/AppConstant.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/DialogPort.h"
#include "game/core/ports/HostPort.h"
#include "game/data/PlayerMan.h"
#include "game/platform/AppsMan.h"
#include "game/platform/CrossPromoManager.h"
#include "game/platform/NotificationManager.h"
#include "game/progression/GameMan.h"
#include "game/screens/LogicMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/Utils.h"

namespace vorbel {

namespace {

// A tablet's world pulls 4/3 as hard as the standard one. Set, not divided again, when
// the scene starts a second time.
constexpr engine::Vec2 kStandardGravity{0, -9.81f};

void ApplyTabletGravity() {
    if (Utils::IsPad()) engine::PhysicsWorld::Get().SetGravity(kStandardGravity / 0.75f);
}

constexpr float kMarkGrowSeconds = 0.5f;

}  // namespace

int LoadingScene::QualityForMemory(int memoryMB) {
    if (memoryMB <= 2048) return 0;
    if (memoryMB <= 3096) return 3;
    return 5;
}

void LoadingScene::Start() {
    if (!engine::Localization::Get().SetLanguage("en"))
        engine::Log::Warning("LoadingScene: no English text table");
    const int memory = Host().SystemMemoryMB();
    engine::QualitySettings::SetQualityLevel(QualityForMemory(memory));
    engine::Log::Info("LoadingScene: " + std::to_string(memory) + " MB, graphics quality " +
                      std::to_string(engine::QualitySettings::GetQualityLevel()));
    // The program's start-up may have selected this title already; selecting it again
    // would count a second entry.
    if (AppsMan::Instance().GetCurrentName() != AppName::Vorbel)
        AppsMan::Instance().SelectApp(AppName::Vorbel);
    LogicMan::Instance().StartGame();
    GameMan& game = GameMan::Instance();
    game.RegisterRemoteConfig();
    NotificationManager::Instance().RegisterNotification();
    game.currentLevel = PlayerMan::Instance().GetLevel();
    CrossPromoManager::Instance().Prepare();
    Utils::CheckGDPRPrivacy();
    ApplyTabletGravity();
    if (ndMark) ndMark->SetLocalScale({0.6f, 0.6f, 1});
    if (ndBall) ballRest_ = ndBall->localPosition();
    if (imgBar) imgBar->SetFillAmount(0);
}

void LoadingScene::Update(float) {
    if (entered_) return;
    shown_ += engine::Engine::Get().time().unscaledDeltaTime;
    // The mark grows in with a little overshoot, the ball bobs above it, the bar fills.
    const float grow = std::min(1.0f, shown_ / kMarkGrowSeconds);
    const float s = 0.6f + 0.4f * engine::Evaluate(engine::Ease::OutBack, grow);
    if (ndMark) ndMark->SetLocalScale({s, s, 1});
    if (ndBall) {
        engine::Vec3 p = ballRest_;
        p.y += 24 * std::fabs(std::sin(shown_ * 4.0f));
        ndBall->SetLocalPosition(p);
    }
    if (imgBar) imgBar->SetFillAmount(duration > 0 ? shown_ / duration : 1);
    if (shown_ >= duration) OnEnterGameScene();
}

void LoadingScene::OnEnterGameScene() {
    if (entered_) return;
    entered_ = true;
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    if (!GameMan::Instance().IsAllLevelFinished()) {
        scenes.LoadScene(AppConstant::ScenePrefix + "GameScene");
        return;
    }
    if (Challenge().OpenLobby()) return;
    // No lobby in this build: the player is told so, then chooses a level to replay.
    const std::string levelSelect = AppConstant::ScenePrefix + "LevelScene";
    if (!Dialogs().ShowNotice(engine::Localization::Get().Text("not_available"),
                              [levelSelect] { engine::Engine::Get().scenes().LoadScene(levelSelect); }))
        scenes.LoadScene(levelSelect);
}

void LoadingScene::OnDestroy() {
    // Nothing of the start-up plays or stays open in the first scene.
    if (AudioPlayer::HasInstance()) AudioPlayer::Instance().ClearAll();
    if (DialogManager::HasInstance()) DialogManager::Instance().CloseAll();
}

}  // namespace vorbel
