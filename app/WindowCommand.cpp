// `vorbel` with no command: the game in a window.
//   vorbel [--level N] [--frames F] [--size WxH] [--timing] [--capture FILE.png]
// --frames stops after F frames; --timing prints the time from the program's start to each
// start-up stage, the last being the first frame presented in the window; --capture writes
// the last frame drawn in the window to a PNG file.
#include <chrono>
#include <cstdio>

#include "app/Bootstrap.h"
#include "app/Command.h"
#include "app/ScreenAdOverlay.h"
#include "app/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/Dialog.h"
#include "game/shell/DialogManager.h"

namespace vorbel::app {
namespace {

// Taken during static initialisation, before main: the program's start for the timing.
const auto kProgramStart = std::chrono::steady_clock::now();
bool gTiming = false;

void PrintTime(const char* what) {
    if (!gTiming) return;
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart).count();
    std::printf("%s after %.1f ms\n", what, ms);
    std::fflush(stdout);
}

void PrintFirstFrame() {
    PrintTime("first frame presented");
}

// Esc closes the top dialog, unless the game has put its own back handling in place.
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

int RunWindow(const Args& args) {
    int width = 450, height = 800;
    std::string size = FlagValue(args, "--size");
    if (!size.empty() && (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width < 90 ||
                          height < 160 || width > 8192 || height > 8192)) {
        std::fprintf(stderr, "vorbel: --size needs WxH, e.g. 450x800\n");
        return 2;
    }
    gTiming = HasFlag(args, "--timing");
    Bootstrap();
    PrintTime("bootstrap");
    WindowHost host;
    if (!host.Open(width, height)) return 1;
    PrintTime("window");
    engine::EventSystem::Ensure();
    InstallDefaultBack();
    InstallAdOverlay();
    SetPlayLevel(FlagInt(args, "--level", ProfileLevel()));
    if (!engine::Engine::Get().scenes().LoadSceneNow(StartScene())) return 1;
    PrintTime("scene");
    host.onFirstFrame = &PrintFirstFrame;
    host.capturePath = FlagValue(args, "--capture");
    host.Run(FlagInt(args, "--frames", 0));
    return 0;
}

const bool registered = RegisterCommand(
    {"", "the game in a window [--level N] [--size WxH] [--frames F] [--timing]", &RunWindow});

}  // namespace
}  // namespace vorbel::app
