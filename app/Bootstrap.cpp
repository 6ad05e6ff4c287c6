#include "app/Bootstrap.h"

#include "app/AdOverlayView.h"
#include "app/PlaceholderScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/RegisterGameplay.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/RegisterPlatform.h"
#include "game/progression/GameMan.h"
#include "game/progression/RegisterLevelSelect.h"
#include "game/progression/RegisterProgressionDialogs.h"
#include "game/screens/RegisterScreens.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/RegisterShell.h"

namespace vorbel::app {

void Bootstrap() {
    static bool done = false;
    if (done) return;
    done = true;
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
    RegisterScreens();
    if (!engine::Localization::Get().SetLanguage("en")) engine::Log::Warning("no English text table");
    ConfigMan::Instance().Reload();
    PlayerMan::Instance().InitData();
    ConnectServices();
}

void ConnectServices() {
    // The host's late answers need their receiver before any manager asks the host.
    NativeCallBack::Ensure();
    // The profile library sits below the shell: it reaches audio and vibration through hooks.
    PlayerMan& player = PlayerMan::Instance();
    player.playEffectHook = [](const std::string& effect) {
        AudioPlayer::Instance().PlayEffectByKey(effect);
    };
    player.vibrateShortHook = [] { AudioPlayer::Instance().VibrateShort(); };
}

int ProfileLevel() {
    return PlayerMan::Instance().GetLevel();
}

void SetPlayLevel(int level) {
    GameMan::Instance().currentLevel = level < 1 ? 1 : level;
}

const char* StartScene() {
    static const char* kPlayScene = "Vorbel_GameScene";
    if (engine::Engine::Get().scenes().Has(kPlayScene)) return kPlayScene;
    RegisterPlaceholderScene();
    return kPlaceholderScene;
}

}  // namespace vorbel::app
