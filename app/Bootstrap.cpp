#include "app/Bootstrap.h"

#include "app/AdOverlayView.h"
#include "app/PlaceholderScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"

// Each library registers its own component types; a build without one skips it.
#if __has_include("engine/physics/Physics2D.h")
#include "engine/physics/Physics2D.h"
#define VORBEL_APP_PHYSICS 1
#endif
#if __has_include("engine/render/RenderComponents.h")
#include "engine/render/RenderComponents.h"
#define VORBEL_APP_RENDER 1
#endif
#if __has_include("engine/ui/UiComponents.h")
#include "engine/ui/UiComponents.h"
#define VORBEL_APP_UI 1
#endif
#if __has_include("game/shell/RegisterShell.h")
#include "game/shell/RegisterShell.h"
#define VORBEL_APP_SHELL 1
#endif
#if __has_include("game/platform/RegisterPlatform.h")
#include "game/platform/NativeCallBack.h"
#include "game/platform/RegisterPlatform.h"
#define VORBEL_APP_PLATFORM 1
#endif
#if __has_include("game/gameplay/RegisterGameplay.h")
#include "game/gameplay/RegisterGameplay.h"
#include "game/progression/GameMan.h"
#define VORBEL_APP_GAMEPLAY 1
#endif
#if __has_include("game/progression/RegisterProgression.h")
#include "game/progression/RegisterProgression.h"
#define VORBEL_APP_PROGRESSION 1
#endif
#if __has_include("game/progression/RegisterLevelSelect.h")
#include "game/progression/RegisterLevelSelect.h"
#define VORBEL_APP_LEVEL_SELECT 1
#endif
#if __has_include("game/progression/RegisterProgressionDialogs.h")
#include "game/progression/RegisterProgressionDialogs.h"
#define VORBEL_APP_PROGRESSION_DIALOGS 1
#endif
#if __has_include("game/screens/RegisterScreens.h")
#include "game/screens/RegisterScreens.h"
#define VORBEL_APP_SCREENS 1
#endif
#if __has_include("game/editor/RegisterEditor.h")
#include "game/editor/RegisterEditor.h"
#define VORBEL_APP_EDITOR 1
#endif
#if __has_include("game/online/RegisterOnline.h")
#include "game/online/RegisterOnline.h"
#define VORBEL_APP_ONLINE 1
#endif
#if __has_include("game/data/ConfigMan.h") && __has_include("game/data/PlayerMan.h")
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#define VORBEL_APP_DATA 1
#endif
#if defined(VORBEL_APP_DATA) && defined(VORBEL_APP_SHELL)
#include "game/shell/AudioPlayer.h"
#endif

namespace vorbel::app {

void Bootstrap() {
    static bool done = false;
    if (done) return;
    done = true;
#ifdef VORBEL_APP_PHYSICS
    engine::RegisterPhysicsComponents();
#endif
#ifdef VORBEL_APP_RENDER
    engine::RegisterRenderComponents();
#endif
#ifdef VORBEL_APP_UI
    engine::RegisterUiComponents();
    RegisterAdOverlayComponents();
#endif
#ifdef VORBEL_APP_SHELL
    RegisterShellComponents();
#endif
#ifdef VORBEL_APP_PLATFORM
    RegisterPlatformComponents();
#endif
#ifdef VORBEL_APP_GAMEPLAY
    RegisterGameplayComponents();
#endif
#ifdef VORBEL_APP_PROGRESSION
    RegisterProgressionComponents();
#endif
#ifdef VORBEL_APP_LEVEL_SELECT
    RegisterLevelSelectComponents();
#endif
#ifdef VORBEL_APP_PROGRESSION_DIALOGS
    RegisterProgressionDialogs();
#endif
#ifdef VORBEL_APP_SCREENS
    RegisterScreensComponents();
#endif
#ifdef VORBEL_APP_EDITOR
    RegisterEditorComponents();
#endif
#ifdef VORBEL_APP_ONLINE
    RegisterOnlineComponents();
#endif
    if (!engine::Localization::Get().SetLanguage("en")) engine::Log::Warning("no English text table");
#ifdef VORBEL_APP_DATA
    ConfigMan::Instance().Reload();
    PlayerMan::Instance().InitData();
#endif
    ConnectServices();
}

void ConnectServices() {
#ifdef VORBEL_APP_PLATFORM
    // The host's late answers need their receiver before any manager asks the host.
    NativeCallBack::Ensure();
#endif
#if defined(VORBEL_APP_DATA) && defined(VORBEL_APP_SHELL)
    // The profile library sits below the shell: it reaches audio and vibration through hooks.
    PlayerMan& player = PlayerMan::Instance();
    player.playEffectHook = [](const std::string& effect) {
        AudioPlayer::Instance().PlayEffectByKey(effect);
    };
    player.vibrateShortHook = [] { AudioPlayer::Instance().VibrateShort(); };
#endif
}

int ProfileLevel() {
#ifdef VORBEL_APP_DATA
    return PlayerMan::Instance().GetLevel();
#else
    return 1;
#endif
}

void SetPlayLevel(int level) {
#ifdef VORBEL_APP_GAMEPLAY
    GameMan::Instance().currentLevel = level < 1 ? 1 : level;
#else
    (void)level;
#endif
}

const char* StartScene() {
    static const char* kPlayScene = "Vorbel_GameScene";
    if (engine::Engine::Get().scenes().Has(kPlayScene)) return kPlayScene;
    RegisterPlaceholderScene();
    return kPlaceholderScene;
}

}  // namespace vorbel::app
