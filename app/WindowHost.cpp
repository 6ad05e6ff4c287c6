#include "app/WindowHost.h"

#include <SDL_image.h>

#include <algorithm>

#include "app/Bootstrap.h"
#include "app/ScreenAdOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace vorbel::app {

namespace {
constexpr int kMouseFinger = 0;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A stall (a breakpoint, a dragged window) is not replayed as one huge step.
constexpr float kMaxStep = 0.1f;
}  // namespace

bool StartGameScene(const std::string& scene, int level) {
    engine::EventSystem::Ensure();
    InstallDefaultBack();
    StartTitleShell();
    InstallAdOverlay();
    StartLifecycle();
    SetPlayLevel(level);
    return engine::Engine::Get().scenes().LoadSceneNow(scene);
}

WindowHost::~WindowHost() {
    engine::EventSystem::textInputHook() = nullptr;
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowHost::Open(int width, int height) {
    // Touch screens send fingers; the mouse events SDL makes up from them would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
        return false;
    }
    window_ = SDL_CreateWindow("Vorbel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        engine::Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        engine::Log::Error(std::string("cannot make a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        engine::Log::Info(std::string("renderer: ") + info.name +
                          (vsync_ ? " with vsync" : " without vsync"));
    }
    renderer_ = std::make_unique<engine::Renderer>(sdl_);
    SDL_StopTextInput();  // on only while a text field has the focus
    engine::EventSystem::textInputHook() = [](bool on) {
        if (on)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    };
    return true;
}

engine::Vec2 WindowHost::WindowToScreen(float x, float y) const {
    // Window points to output pixels (they differ on high-density displays), then through the letterbox.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    engine::Vec2 output{x * ow / std::max(1, ww), y * oh / std::max(1, wh)};
    return renderer_->OutputToScreen(output);
}

int WindowHost::FingerFor(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest number from the first not in use (by a finger, or by the pressed mouse).
    auto taken = [this](int n) {
        if (n == kMouseFinger && mouseDown_) return true;
        for (auto& [key, value] : fingers_)
            if (value == n) return true;
        return false;
    };
    int n = firstTouchFinger;
    while (taken(n)) ++n;
    fingers_[id] = n;
    return n;
}

void WindowHost::HandleEvent(const SDL_Event& e) {
    engine::Input& input = engine::Engine::Get().input();
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            engine::Engine::Get().ApplicationQuit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = true;
                input.Press(kMouseFinger,
                            WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                input.Move(kMouseFinger,
                           WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                input.Release(kMouseFinger,
                              WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            engine::Vec2 p = WindowToScreen(e.tfinger.x * ww, e.tfinger.y * wh);
            int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (finger < 0) break;
            if (e.type == SDL_FINGERDOWN)
                input.Press(finger, p);
            else if (e.type == SDL_FINGERMOTION)
                input.Move(finger, p);
            else {
                input.Release(finger, p);
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Focus lost mid-drag: the release will never come.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                input.Cancel(kMouseFinger);
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                HostFocused(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            // A minimised or hidden window is the desktop's version of the app going to the
            // background; restoring or showing it brings the app back.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                if (!minimized_) HostPaused(true);
                minimized_ = true;
            }
            if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                minimized_) {
                minimized_ = false;
                HostPaused(false);
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            } else if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) {
                engine::EventSystem::Back();
            } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                if (auto* es = engine::EventSystem::current()) es->Key(engine::UiKey::Backspace);
            } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                if (auto* es = engine::EventSystem::current()) es->Key(engine::UiKey::Submit);
            }
            break;
        case SDL_TEXTINPUT:
            if (auto* es = engine::EventSystem::current()) es->TextInput(e.text.text);
            break;
        default:
            break;
    }
}

void WindowHost::Capture() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0 ||
        IMG_SavePNG(s, capturePath.c_str()) != 0)
        engine::Log::Error("cannot capture the window into " + capturePath);
    SDL_FreeSurface(s);
}

void WindowHost::Run(int maxFrames) {
    stopAt_ = maxFrames > 0 ? frame_ + maxFrames : 0;
    while (Frame()) {
    }
}

bool WindowHost::Frame() {
    engine::Engine& engine = engine::Engine::Get();
    const double tick = static_cast<double>(SDL_GetPerformanceFrequency());
    if (!running_ || (stopAt_ > 0 && frame_ >= stopAt_)) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // A minimised window draws nothing and waits, rather than spinning without vsync.
    while (waitWhileHidden && minimized_ && running_ && SDL_WaitEvent(&e)) {
        HandleEvent(e);
        last_ = SDL_GetPerformanceCounter();
    }
    if (minimized_) {
        last_ = SDL_GetPerformanceCounter();
        return running_;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = first_ ? static_cast<float>(kFrameSeconds) : static_cast<float>((now - last_) / tick);
    last_ = now;
    engine.Step(std::clamp(dt, 0.0f, kMaxStep));
    renderer_->RenderFrame();
    ++frame_;
    bool lastFrame = !running_ || (stopAt_ > 0 && frame_ == stopAt_);
    if (lastFrame && !capturePath.empty()) Capture();
    SDL_RenderPresent(sdl_);
    if (first_ && onFirstFrame) onFirstFrame();
    first_ = false;
    if (!vsync_ && pace) {
        // No vsync (software or virtual displays): hold the frame to 1/60 s.
        double spent = (SDL_GetPerformanceCounter() - now) / tick;
        if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
    }
    return running_ && !lastFrame;
}

}  // namespace vorbel::app
