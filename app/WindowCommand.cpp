// `vorbel` with no command: the game in a window.
//   vorbel [--level N] [--scene NAME] [--frames F] [--size WxH] [--timing] [--capture FILE.png]
// --scene opens that scene instead of the first one (the editor, the moderation screens),
// --level N the play scene at that level;
// --frames stops after F frames; --timing prints the time from the program's start to each start-up stage,
// the last being the first frame presented in the window;
// --capture writes the last frame drawn in the window to a PNG file.
#include <chrono>
#include <cstdio>

#include "app/Bootstrap.h"
#include "app/Command.h"
#include "app/WindowHost.h"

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
    if (!gTiming) return;
    // On the clock a launcher reads too, so it can take exec to the first frame.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                    .count();
    std::printf("first frame presented at monotonic %.3f ms\n", ms);
    std::fflush(stdout);
}

int RunWindow(const Args& args) {
    int width = WindowHost::kDefaultSize.width, height = WindowHost::kDefaultSize.height;
    std::string size = FlagValue(args, "--size");
    if (!size.empty() && (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width < 90 ||
                          height < 160 || width > 8192 || height > 8192)) {
        return UsageError("", "--size needs WxH, e.g. 450x800");
    }
    std::string why;
    int frames = 0;
    if (!IntFlag(args, "--frames", 0, 100000000, frames, why)) return UsageError("", why);
    gTiming = HasFlag(args, "--timing");
    if (!HasDisplay()) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    Bootstrap();
    PrintTime("bootstrap");
    int level = 1;
    if (!PlayLevelFlag(args, level, why)) return UsageError("", why);
    const std::string scene =
        FlagValue(args, "--scene", HasFlag(args, "--level") ? PlayScene() : StartScene());
    if (std::string error = SceneNameError(scene); !error.empty()) return UsageError("", error);
    WindowHost host;
    // A size asked for is used once; else the window opens as it last closed, fitted.
    host.remember = size.empty();
    if (!(size.empty() ? host.Open() : host.Open(width, height))) return 1;
    PrintTime("window");
    if (!StartGameScene(scene, level)) return 1;
    PrintTime("scene");
    host.onFirstFrame = &PrintFirstFrame;
    host.capturePath = FlagValue(args, "--capture");
    host.Run(frames);
    return 0;
}

const bool registered =
    RegisterCommand({"",
                     "the game in a window [--level N] [--scene NAME] [--size WxH]",
                     "vorbel [--level N] [--scene NAME] [--size WxH] [--frames F] [--timing] "
                     "[--capture FILE.png]",
                     {{"--level", true},
                      {"--scene", true},
                      {"--size", true},
                      {"--frames", true},
                      {"--timing"},
                      {"--capture", true}},
                     0,
                     &RunWindow});

}  // namespace
}  // namespace vorbel::app
