// `vorbel screenshot --scene NAME [--level N] [--frames F] [--popup TEMPLATE] [--notice TEXT]
//  [--ad video|interstitial] [--timing] --out FILE.png`: runs the scene headless for F frames
// (default 30), drawing each one with the software renderer at the layout's reference size,
// and saves the last. --popup opens a template as a dialog first, --notice a one-button
// notice (dialogs to look at), --ad the desktop host's simulated ad on its overlay.
// --timing prints how long drawing took: the first frame, then the mean and the slowest
// of the others.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/Bootstrap.h"
#include "app/Command.h"
#include "app/ScreenAdOverlay.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/EventSystem.h"
#include "game/platform/AndroidUtils.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"

namespace vorbel::app {
namespace {

int Usage(const std::string& why) {
    return UsageError("screenshot", why);
}

int RunScreenshot(const Args& args) {
    std::string scene = FlagValue(args, "--scene");
    std::string out = FlagValue(args, "--out");
    if (scene.empty()) return Usage("--scene is missing");
    if (out.empty()) return Usage("--out is missing");
    int frames = 30;
    std::string why;
    if (!IntFlag(args, "--frames", 0, 100000, frames, why)) return Usage(why);
    std::string ad = FlagValue(args, "--ad");
    if (HasFlag(args, "--ad") && ad != "video" && ad != "interstitial")
        return Usage("--ad needs video or interstitial");

    Bootstrap();
    engine::Engine& engine = engine::Engine::Get();
    engine::EventSystem::Ensure();
    int level = 1;
    if (!PlayLevelFlag(args, level, why)) return Usage(why);
    if (std::string error = SceneNameError(scene); !error.empty()) return Usage(error);
    SetPlayLevel(level);
    engine.scenes().LoadSceneNow(scene);
    engine.RunFrames(1);
    std::string popup = FlagValue(args, "--popup");
    if (!popup.empty()) {
        const engine::Template* t = engine::TemplateLibrary::Get().Load(popup);
        engine::Node* canvas = engine.scenes().FindNode("Canvas");
        if (!t || !canvas) {
            std::fprintf(stderr, "vorbel screenshot: cannot put %s on the canvas\n", popup.c_str());
            return 1;
        }
        engine::Node* dialog = t->Instantiate(canvas);
        if (dialog) DialogManager::Instance().Popup(dialog);
    }
    if (HasFlag(args, "--notice")) {
        NoticeComponent::CreateAndPopYes(FlagValue(args, "--notice"), nullptr);
    }
    if (!ad.empty()) {
        ScreenAdOverlay* overlay = InstallAdOverlay();
        if (overlay) {
            if (ad == "video")
                AndroidUtils::Instance().CallStatic("showRewardVideoAd", {std::string("screenshot")});
            else
                AndroidUtils::Instance().CallStatic("showInterstitalAd", {std::string("default")});
        }
        if (!overlay || !overlay->host().currentAd()) {
            std::fprintf(stderr, "vorbel screenshot: the desktop host has no %s ad ready\n", ad.c_str());
            return 1;
        }
    }
    const engine::Camera& cam = engine.camera();
    engine::SoftwareCanvas canvas(cam.screenWidth, cam.screenHeight);
    if (!canvas.ok()) return 1;
    engine::Renderer renderer(canvas.renderer());
    using Clock = std::chrono::steady_clock;
    // The first frame also loads textures: it is timed apart from the others.
    double firstMs = -1, totalMs = 0, slowestMs = 0;
    auto draw = [&] {
        auto start = Clock::now();
        renderer.RenderFrame();
        SDL_RenderFlush(canvas.renderer());
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (firstMs < 0) {
            firstMs = ms;
            return;
        }
        totalMs += ms;
        slowestMs = std::max(slowestMs, ms);
    };
    // Every frame is drawn, as in the window; the picture is the last one.
    for (int i = 0; i < frames; ++i) {
        engine.Step(1.0f / 60.0f);
        draw();
    }
    if (frames == 0) draw();
    if (!canvas.SavePng(out)) return 1;
    std::printf("%s\n", out.c_str());
    if (HasFlag(args, "--timing")) {
        int later = frames - 1;
        std::printf("render first frame %.3f ms", firstMs);
        if (later > 0)
            std::printf(", then %.3f ms a frame (slowest %.3f ms) over %d frames", totalMs / later, slowestMs,
                        later);
        std::printf(" at %dx%d\n", canvas.width(), canvas.height());
    }
    return 0;
}

const bool registered =
    RegisterCommand({"screenshot",
                     "draw a scene headless into a PNG file",
                     "vorbel screenshot --scene NAME [--level N] [--frames F] [--popup TEMPLATE] "
                     "[--notice TEXT] [--ad video|interstitial] [--timing] --out FILE.png",
                     {{"--scene", true},
                      {"--level", true},
                      {"--frames", true},
                      {"--popup", true},
                      {"--notice", true},
                      {"--ad", true},
                      {"--timing"},
                      {"--out", true}},
                     0,
                     &RunScreenshot});

}  // namespace
}  // namespace vorbel::app
