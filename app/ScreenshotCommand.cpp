// `vorbel screenshot --scene NAME [--level N] [--frames F] [--popup TEMPLATE] [--notice TEXT]
//  [--ad video|interstitial] [--from-hint] [--path canvas|window] [--timing] --out FILE.png`: runs the scene
//  headless for F frames
// (default 30), drawing each one with the software renderer at the layout's reference size,
// and saves the last. --popup opens a template as a dialog first, --notice a one-button
// notice (dialogs to look at), --ad the desktop host's simulated ad on its overlay.
// --timing prints how long drawing took: the first frame, then the mean and the slowest
// of the others, and the same for each kind of frame apart (the scene still, the ball in
// flight, a dialog opening, a dialog open). --from-hint shoots the level's hint drag
// through the input as a player would, once the scene has settled. --path window draws
// through a hidden window with the renderer the game's window uses, presenting each
// frame, instead of the off-screen canvas.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "app/Bootstrap.h"
#include "app/Command.h"
#include "app/ScreenAdOverlay.h"
#include "app/WindowCanvas.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/EventSystem.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/platform/AndroidUtils.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"

namespace vorbel::app {
namespace {

int Usage(const std::string& why) {
    return UsageError("screenshot", why);
}

// What a frame showed, for the timing: drawing costs differ with what is on screen.
enum class FrameKind { Still, Flight, DialogOpening, DialogOpen };
constexpr size_t kFrameKinds = 4;
constexpr const char* kFrameKindNames[kFrameKinds] = {"still", "in flight", "dialog opening", "dialog open"};

FrameKind KindOfFrame() {
    DialogManager& dialogs = DialogManager::Instance();
    if (dialogs.HasDialog()) {
        const engine::Node* top = dialogs.dialogStack.empty() ? nullptr : dialogs.dialogStack.back().get();
        // A dialog pops in by scaling to 1 (DialogManager::ShowDialogAnim).
        return top && top->localScale().x != 1.0f ? FrameKind::DialogOpening : FrameKind::DialogOpen;
    }
    const VorbelGameScene* scene = VorbelGameScene::Instance;
    return scene && scene->gameStep == GameStep::Start ? FrameKind::Flight : FrameKind::Still;
}

struct FrameTimes {
    std::vector<double> ms;
    void Add(double v) { ms.push_back(v); }
    double Mean() const {
        double sum = 0;
        for (double v : ms) sum += v;
        return ms.empty() ? 0 : sum / static_cast<double>(ms.size());
    }
    double Slowest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double Percentile(double p) const {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        size_t at = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(at, sorted.size() - 1)];
    }
};

// The level's hint drag, pressed, moved and released through the input as a player
// does, starting once the scene has settled (its start-up delays are over).
class ShotAim {
public:
    bool Prepare() {
        drag_ = HintDragOnScreen();
        return drag_.has_value();
    }
    void Frame(int frame) {
        if (!drag_) return;
        const int step = frame - kStartFrame;
        if (step < 0 || step > kMoves + 1) return;
        engine::Input& input = engine::Engine::Get().input();
        const engine::Vec2 from = drag_->from, to = drag_->to;
        if (step == 0)
            input.Press(kFinger, from);
        else if (step <= kMoves)
            input.Move(kFinger, from + (to - from) * (static_cast<float>(step) / kMoves));
        else
            input.Release(kFinger, to);
    }

private:
    static constexpr int kStartFrame = 60;  // one second: the level's start-up has run
    static constexpr int kMoves = 10;
    static constexpr int kFinger = 0;
    std::optional<ScreenDrag> drag_;
};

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
    const std::string path = FlagValue(args, "--path", "canvas");
    if (path != "canvas" && path != "window") return Usage("--path needs canvas or window");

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
    // One of two targets: the off-screen canvas, or a hidden window of the canvas's size
    // drawn and presented the way the game's window does.
    const bool windowPath = path == "window";
    engine::SoftwareCanvas canvas(windowPath ? 1 : cam.screenWidth, windowPath ? 1 : cam.screenHeight);
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowCanvas> windowCanvas;
    if (windowPath) {
        WindowCanvas::PrepareVideo();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            window = SDL_CreateWindow("Vorbel", 0, 0, cam.screenWidth, cam.screenHeight, SDL_WINDOW_HIDDEN);
        if (window) windowCanvas = std::make_unique<WindowCanvas>(window);
        if (!windowCanvas || !windowCanvas->ok()) {
            std::fprintf(stderr, "vorbel screenshot: no window to draw into: %s\n", SDL_GetError());
            return 1;
        }
    }
    SDL_Renderer* target = windowCanvas ? windowCanvas->renderer() : canvas.renderer();
    if (!target) return 1;
    engine::Renderer renderer(target);
    ShotAim aim;
    if (HasFlag(args, "--from-hint") && !aim.Prepare()) {
        std::fprintf(stderr, "vorbel screenshot: --from-hint needs a built-in level with a hint line\n");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    // The first frame also loads textures: it is timed apart from the others.
    double firstMs = -1;
    std::array<FrameTimes, kFrameKinds> kinds;
    FrameTimes all;
    auto draw = [&] {
        auto start = Clock::now();
        renderer.RenderFrame();
        if (windowCanvas)
            windowCanvas->Present();
        else
            SDL_RenderFlush(target);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (firstMs < 0) {
            firstMs = ms;
            return;
        }
        all.Add(ms);
        kinds[static_cast<size_t>(KindOfFrame())].Add(ms);
    };
    // Every frame is drawn, as in the window; the picture is the last one.
    for (int i = 0; i < frames; ++i) {
        aim.Frame(i);
        engine.Step(1.0f / 60.0f);
        draw();
    }
    if (frames == 0) draw();
    bool saved = false;
    if (windowCanvas) {
        saved = windowCanvas->SavePng(out);
        windowCanvas.reset();
        SDL_DestroyWindow(window);
    } else {
        saved = canvas.SavePng(out);
    }
    if (!saved) return 1;
    std::printf("%s\n", out.c_str());
    if (HasFlag(args, "--timing")) {
        std::printf("render first frame %.3f ms", firstMs);
        if (!all.ms.empty())
            std::printf(", then %.3f ms a frame (slowest %.3f ms) over %zu frames", all.Mean(), all.Slowest(),
                        all.ms.size());
        std::printf(" at %dx%d on the %s\n", cam.screenWidth, cam.screenHeight,
                    windowPath ? "window" : "canvas");
        for (size_t k = 0; k < kinds.size(); ++k)
            if (!kinds[k].ms.empty())
                std::printf("frames %s: %.3f ms a frame, p95 %.3f ms, slowest %.3f ms over %zu frames\n",
                            kFrameKindNames[k], kinds[k].Mean(), kinds[k].Percentile(0.95),
                            kinds[k].Slowest(), kinds[k].ms.size());
    }
    return 0;
}

const bool registered =
    RegisterCommand({"screenshot",
                     "draw a scene headless into a PNG file",
                     "vorbel screenshot --scene NAME [--level N] [--frames F] [--popup TEMPLATE] "
                     "[--notice TEXT] [--ad video|interstitial] [--from-hint] [--path canvas|window] "
                     "[--timing] --out FILE.png",
                     {{"--scene", true},
                      {"--level", true},
                      {"--frames", true},
                      {"--popup", true},
                      {"--notice", true},
                      {"--ad", true},
                      {"--from-hint"},
                      {"--path", true},
                      {"--timing"},
                      {"--out", true}},
                     0,
                     &RunScreenshot});

}  // namespace
}  // namespace vorbel::app
