/*
 * Opens the play scene that AppConstant::ScenePrefix selects, after a short wait. Update counts
 * the delay, calls BeginLoad once, then copies the load's progress to the bar each frame. On the
 * way out OnDestroy clears sound and dialogs.
 */
#include "game/screens/LoadingResourcesScene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Image.h"
#include "game/core/AppConstant.h"
#include "game/core/ports/DialogPort.h"
#include "game/platform/AppsMan.h"
#include "game/screens/LogicMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/Utils.h"

namespace vorbel {

namespace {

constexpr const char* kThisTitle = "Vorbel";
constexpr const char* kThisScenePrefix = "Vorbel_";

void ComeBackToThisTitle() {
    AppsMan::Instance().SelectApp(AppName::Vorbel);
    engine::Engine::Get().scenes().LoadScene(std::string(kThisScenePrefix) + "GameScene");
}

}  // namespace

void LoadingResourcesScene::Start() {
    Utils::DoGC(false);
    if (progress) progress->SetFillAmount(0);
}

void LoadingResourcesScene::Update(float) {
    if (!began_) {
        waited_ += engine::Engine::Get().time().deltaTime;
        // With the default 0.1 s and frames of 0.04 s, the sum runs 0.04, 0.08, 0.12 and the third
        // frame starts the load.
        if (waited_ >= startDelay) BeginLoad();
        return;
    }
    if (load_) ShowProgress(load_->progress);
}

void LoadingResourcesScene::BeginLoad() {
    // Set first, so the return below for an absent scene is not retried every frame.
    began_ = true;
    if (AppConstant::CurrentGameName == kThisTitle) LogicMan::Instance().StartGame();
    const std::string scene = AppConstant::ScenePrefix + "GameScene";
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    if (!scenes.Has(scene)) {
        // A sibling title this build does not contain: say so and come back to this one.
        if (!Dialogs().ShowNotice(engine::Localization::Get().Text("not_available"), &ComeBackToThisTitle))
            ComeBackToThisTitle();
        // load_ stays null here, and Update then leaves the bar alone.
        return;
    }
    load_ = scenes.LoadSceneAsync(scene);
}

void LoadingResourcesScene::ShowProgress(float p) {
    if (!progress) return;
    // A bar at 0.6 that is given 0.4 stays at 0.6.
    progress->SetFillAmount(std::max(progress->fillAmount, p));
}

void LoadingResourcesScene::OnDestroy() {
    if (AudioPlayer::HasInstance()) AudioPlayer::Instance().ClearAll();
    if (DialogManager::HasInstance()) DialogManager::Instance().CloseAll();
    Utils::DoGC(false);
}

}  // namespace vorbel
