#include "app/Bootstrap.h"

#include <algorithm>

#include "app/AdOverlayView.h"
#include "app/Command.h"
#include "app/PlaceholderScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiComponents.h"
#include "game/core/AppConstant.h"
#include "game/core/GameSettings.h"
#include "game/core/TTEventDispatcher.h"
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
#include "game/online/LevelMan.h"
#include "game/online/LevelServiceClient.h"
#include "game/platform/HostService.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/RegisterPlatform.h"
#include "game/progression/GameMan.h"
#include "game/screens/RegisterLevelSelect.h"
#include "game/screens/RegisterProgressionDialogs.h"
#include "game/screens/RegisterScreens.h"
#include "game/screens/ScreenDialogs.h"
#include "game/shell/Dialog.h"
#include "game/shell/DialogManager.h"
#include "game/shell/RegisterShell.h"

namespace vorbel::app {

void ConfigureEngine() {
    UseGameEngineSettings();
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
    InstallServices();
    if (!engine::Localization::Get().SetLanguage("en")) engine::Log::Warning("no English text table");
    ConfigMan::Instance().Reload();
    PlayerMan::Instance().InitData();
    ConnectServices();
}

void InstallServices() {
    // Each port gets the one implementation the program has. Ports left out here have
    // none yet and answer "not available": ads (AdsPort), analytics (AnalyticsPort) and
    // remote configuration (RemoteConfigPort). The wall clock (ClockPort) is the system's.
    Service<HostPort>::Install(&HostService::Get());
    Service<ProfilePort>::Install(&ProfileService::Get());
    Service<ProgressionPort>::Install(+[]() -> ProgressionPort& { return GameMan::Instance(); });
    Service<LevelServicePort>::Install(&LevelServiceClient::Get());
    Service<DialogPort>::Install(&ScreenDialogs::Get());
    // --- player-made levels: the challenge sequence, the lobby, upload and sign-in
    Service<ChallengePort>::Install(+[]() -> ChallengePort& { return LevelMan::Instance(); });
}

void ConnectServices() {
    // The host's late answers need their receiver before any manager asks the host.
    NativeCallBack::Ensure();
}

int ProfileLevel() {
    return PlayerMan::Instance().GetLevel();
}

void SetPlayLevel(int level) {
    GameMan::Instance().currentLevel = level < 1 ? 1 : level;
}

const char* StartScene() {
    static const char* kPlayScene = "Vorbel_GameScene";
    // A player who has won every built-in level starts in the challenge lobby.
    if (GameMan::Instance().IsAllLevelFinished() && engine::Engine::Get().scenes().Has(LevelMan::kLobbyScene))
        return LevelMan::kLobbyScene;
    if (engine::Engine::Get().scenes().Has(kPlayScene)) return kPlayScene;
    RegisterPlaceholderScene();
    return kPlaceholderScene;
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
        DialogManager& dialogs = DialogManager::Instance();
        if (!dialogs.HasDialog() || dialogs.dialogStack.empty()) return;
        engine::Node* top = dialogs.dialogStack.back().get();
        if (Dialog* dialog = top ? top->GetComponent<Dialog>() : nullptr) {
            dialog->OnBack();
        } else {
            dialogs.Close(top);
        }
    };
}

void HostPaused(bool paused) {
    static bool current = false;
    engine::Log::Info(paused ? "host: paused" : "host: resumed");
    if (paused == current) return;
    current = paused;
    TTEventDispatcher::Instance().DispatchEvent(paused ? AppConstant::GameHide : AppConstant::GameShow);
    if (paused) GameMan::Instance().OnGameHide();
}

}  // namespace vorbel::app
