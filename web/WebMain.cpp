// The game in a browser page. The page (web/page) mounts the player's folder from the
// browser's storage, then starts this program with the arguments its address asks for:
//   [--server ORIGIN] [--level N] [--scene NAME]          the game on the canvas
//   [--server ORIGIN] drive SCRIPT [--scene NAME] [--level N]  a drive script, as `vorbel drive`
// The browser owns the loop: each animation frame runs one frame of the game (or a
// stretch of the script), so everything the loop uses lives beyond main.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Bootstrap.h"
#include "app/Command.h"
#include "app/DriveCommand.h"
#include "app/WindowHost.h"
#include "game/online/ServerAddress.h"
#include "game/platform/AndroidUtils.h"
#include "web/WebHost.h"
#include "web/WebPlatform.h"

using namespace vorbel;
using namespace vorbel::app;

namespace {

// ------------------------------------------------------------------ the game on the canvas

void GameFrame(void* arg) {
    auto* host = static_cast<WindowHost*>(arg);
    const auto start = std::chrono::steady_clock::now();
    const bool more = host->Frame();
    web::RecordFrameTime(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!more) emscripten_cancel_main_loop();
}

int RunGame(const Args& args) {
    Bootstrap();
    std::string why;
    int level = 1;
    if (!PlayLevelFlag(args, level, why)) return UsageError("", why);
    const std::string scene =
        FlagValue(args, "--scene", HasFlag(args, "--level") ? PlayScene() : StartScene());
    if (std::string error = SceneNameError(scene); !error.empty()) return UsageError("", error);

    // The canvas's size on the page in CSS pixels; SDL makes its drawing buffer that size
    // times the device pixel ratio, and the renderer letterboxes the portrait layout into it.
    double cssWidth = 450, cssHeight = 800;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    static WindowHost* host = new WindowHost;
    host->drawOnCanvas = false;     // WebGL scales the picture to the screen's pixels
    host->pace = false;             // the animation frame paces the loop
    host->waitWhileHidden = false;  // a hidden page gets no animation frames
    host->firstTouchFinger = 0;     // the phone's finger drives the game
    if (!host->Open(static_cast<int>(cssWidth), static_cast<int>(cssHeight))) return 1;
    web::InstallTextField();
    if (!StartGameScene(scene, level)) return 1;
    host->onFirstFrame = &web::FirstFrameShown;
    emscripten_set_main_loop_arg(&GameFrame, host, 0, 1);
    return 0;
}

// ------------------------------------------------------------------ a drive script

struct DriveRun {
    DriveScript script;
    size_t next = 0;
    std::chrono::steady_clock::time_point waitingSince{};
    bool waiting = false;
};

void Finish(int code) {
    std::fflush(stdout);
    web::DriveFinished(code);
    emscripten_cancel_main_loop();
}

void DriveFrame(void* arg) {
    auto* run = static_cast<DriveRun*>(arg);
    int code = 0;
    const DriveStep step = StepDriveScript(run->script, run->next, code, [](const DriveLine& line, int exit) {
        std::printf("vorbel drive: line %d: %s: %s\n", line.number, line.text.c_str(),
                    exit == 0 ? "ok" : ("exit " + std::to_string(exit)).c_str());
    });
    if (step == DriveStep::Done) return Finish(code);
    const auto now = std::chrono::steady_clock::now();
    if (!run->waiting) {
        run->waiting = true;
        run->waitingSince = now;
    } else if (now - run->waitingSince > std::chrono::seconds(20)) {
        const DriveLine& line = run->script.lines[run->next];
        std::fprintf(stderr, "vorbel drive: line %d: %s: requests were still unanswered after 20 s\n",
                     line.number, line.text.c_str());
        return Finish(1);
    }
}

int RunScript(const Args& args) {
    const Command* drive = FindCommand("drive");
    if (std::string why = CheckArgs(*drive, args); !why.empty()) return UsageError("drive", why);
    static DriveRun* run = new DriveRun;
    if (int code = StartDrive(args, run->script, run->next); code >= 0) return code;
    emscripten_set_main_loop_arg(&DriveFrame, run, 0, 1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    web::PreparePlatform();
    std::shared_ptr<web::WebHost> host = std::make_shared<web::WebHost>();
    AndroidUtils::UseHost(host);
    Args args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--server" && i + 1 < argc) {
            // The page's own origin: the level service that served it.
            if (ParseServerUrl(argv[i + 1])) SetServerUrlOverride(argv[i + 1]);
            ++i;
        } else {
            args.push_back(a);
        }
    }
    int code = 0;
    if (!args.empty() && args[0] == "drive") {
        args.erase(args.begin());
        code = RunScript(args);
        if (code != 0) web::DriveFinished(code);
    } else {
        code = RunGame(args);
    }
    return code;
}
