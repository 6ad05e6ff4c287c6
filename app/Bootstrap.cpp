#include "app/Bootstrap.h"

#include <algorithm>
#include <cstdlib>

#include "app/AdOverlayView.h"
#include "app/Command.h"
#include "app/PlaceholderScene.h"
#include "app/ScreenAdOverlay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SdlRendering.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiComponents.h"
#include "game/core/AppConstant.h"
#include "game/core/GameSettings.h"
#include "game/core/TTEventDispatcher.h"
#include "game/core/ports/AdsPort.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/DialogPort.h"
#include "game/core/ports/HostPort.h"
#include "game/core/ports/LevelServicePort.h"
#include "game/core/ports/ProfilePort.h"
#include "game/core/ports/ProgressionPort.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/ProfileService.h"
#include "game/editor/RegisterEditor.h"
#include "game/gameplay/RegisterGameplay.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/online/LevelMan.h"
#include "game/online/LevelServiceClient.h"
#include "game/platform/AdsManager.h"
#include "game/platform/AnalyseManager.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/AppsMan.h"
#include "game/platform/CrossPromoManager.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/HostService.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/RegisterPlatform.h"
#include "game/platform/RemoteConfigManager.h"
#include "game/progression/GameMan.h"
#include "game/progression/StoreMan.h"
#include "game/screens/GamePrepare.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/LogicMan.h"
#include "game/screens/RegisterLevelSelect.h"
#include "game/screens/RegisterProgressionDialogs.h"
#include "game/screens/RegisterScreens.h"
#include "game/screens/RegisterStartUp.h"
#include "game/screens/ScreenDialogs.h"
#include "game/shell/Dialog.h"
#include "game/shell/DialogManager.h"
#include "game/shell/RegisterShell.h"

namespace vorbel::app {

void ConfigureEngine() {
    UseGameEngineSettings();
    // The program draws and plays sound: the engine's SDL back ends.
    engine::InstallSdlRendering();
    engine::AudioSystem::Get().SetDeviceBackend(&engine::MakeMixerAudioBackend);
}

void Bootstrap() {
    static bool done = false;
    if (done) return;
    done = true;
    ConfigureEngine();
    // Each library registers its own component types for templates.
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterAdOverlayComponents();
    RegisterShellComponents();
    RegisterPlatformComponents();
    RegisterGameplayComponents();
    RegisterLevelSelectComponents();
    RegisterProgressionDialogs();
    RegisterEditorComponents();
    RegisterScreens();
    RegisterStartUpComponents();
    InstallServices();
    if (!engine::Localization::Get().SetLanguage("en")) engine::Log::Warning("no English text table");
    LogicMan::Instance().StartGame();
    ConnectServices();
}

void InstallServices() {
    // Each port gets the one implementation the program has. Ports left out here have
    // none yet and answer "not available". The wall clock (ClockPort) is the system's;
    // the ads port is installed with the ads manager in ConnectServices.
    Service<HostPort>::Install(&HostService::Get());
    Service<ProfilePort>::Install(&ProfileService::Get());
    Service<ProgressionPort>::Install(+[]() -> ProgressionPort& { return GameMan::Instance(); });
    Service<LevelServicePort>::Install(&LevelServiceClient::Get());
    Service<DialogPort>::Install(&ScreenDialogs::Get());

    // --- platform services: analytics and remote configuration through the host
    Service<AnalyticsPort>::Install(+[]() -> AnalyticsPort& { return AnalyseManager::Instance(); });
    Service<RemoteConfigPort>::Install(
        +[]() -> RemoteConfigPort& { return RemoteConfigManager::Instance(); });

    // --- player-made levels: the challenge sequence, the lobby, upload and sign-in
    Service<ChallengePort>::Install(+[]() -> ChallengePort& { return LevelMan::Instance(); });
}

void ConnectServices() {
    // The host's late answers need their receiver before any manager asks the host.
    NativeCallBack::Ensure();
    RemoteConfigManager::ListenToHost();

    // ---- Ads and rewards: the ads manager answers the ads port (installed here, once the
    // host's receiver exists), with the placements' interval counted from start-up; the
    // reward manager is its one listener.
    Service<AdsPort>::Install(+[]() -> AdsPort& { return AdsManager::Instance(); });
    AdsManager::Instance().Init(AppConstant::DefaultAdsInterval);
    StoreMan::Instance().Init();
    // ---- end of ads and rewards
}

int ProfileLevel() {
    return PlayerMan::Instance().GetLevel();
}

void SetPlayLevel(int level) {
    GameMan::Instance().currentLevel = level < 1 ? 1 : level;
}

const char* StartScene() {
    if (engine::Engine::Get().scenes().Has(LoadingScene::kSceneName)) return LoadingScene::kSceneName;
    RegisterPlaceholderScene();
    return kPlaceholderScene;
}

const char* PlayScene() {
    return "Vorbel_GameScene";
}

void StartLifecycle() {
    GamePrepare::Ensure();
}

std::string SceneNameError(const std::string& scene) {
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    if (!scene.empty() && scenes.Has(scene)) return {};
    std::string names;
    for (const std::string& name : scenes.Names()) names += (names.empty() ? "" : ", ") + name;
    return "no scene '" + scene + "'; the scenes are: " + names;
}

bool PlayLevelFlag(const std::vector<std::string>& args, int& level, std::string& why) {
    level = ProfileLevel();
    return IntFlag(args, "--level", 1, std::max(1, ConfigMan::Instance().GetMaxLevel()), level, why);
}

void InstallDefaultBack() {
    if (engine::EventSystem::backHook()) return;
    engine::EventSystem::backHook() = [] {
        // An ad on screen has the back key to itself, as on a phone: the dialog under it
        // (waiting for the ad's answer) stays.
        if (auto* desktop = dynamic_cast<DesktopHost*>(&AndroidUtils::Instance().host());
            desktop && desktop->currentAd())
            return;
        DialogManager& dialogs = DialogManager::Instance();
        if (!dialogs.HasDialog() || dialogs.dialogStack.empty()) {
            // The play scene with no dialog: back pauses, as its pause button does.
            engine::Scene* scene = engine::Engine::Get().scenes().active();
            if (VorbelGameScene* play = VorbelGameScene::Instance;
                play && scene && scene->name() == PlayScene() && play->node()->activeInHierarchy())
                play->OnPauseClicked();
            return;
        }
        engine::Node* top = dialogs.dialogStack.back().get();
        if (Dialog* dialog = top ? top->GetComponent<Dialog>() : nullptr) {
            dialog->OnBack();
        } else {
            dialogs.Close(top);
        }
    };
}

// The loading scene selects this title and starts the promotion download; a run that
// opens another scene first (--level, --scene) starts them here. Either way once.
void StartTitleShell() {
    static bool started = false;
    if (started) return;
    started = true;
    if (const char* url = std::getenv("VORBEL_CROSS_URL"); url && *url) AppConstant::CrossUrl = url;
    AppsMan::Instance().SelectApp(AppName::Vorbel);
    CrossPromoManager::Instance().Prepare();
}

bool StartGameScene(const std::string& scene, int level) {
    engine::EventSystem::Ensure();
    InstallDefaultBack();
    StartTitleShell();
    InstallAdOverlay();
    StartLifecycle();
    SetPlayLevel(level);
    return engine::Engine::Get().scenes().LoadSceneNow(scene);
}

void HostPaused(bool paused) {
    engine::Engine::Get().ApplicationPause(paused);
}

void HostFocused(bool focused) {
    engine::Engine::Get().ApplicationFocus(focused);
}

}  // namespace vorbel::app
