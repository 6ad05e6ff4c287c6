/*
 * Opens the game's window, turns SDL events into engine input and runs the loop that steps, draws
 * and presents the game. Drawing goes through one renderer_, made either on a software canvas or
 * on an SDL renderer for the window, and pointer positions are mapped back through it, so events
 * need an opened window. Events are handled at the start of a frame and set the flags by which the
 * rest of it pauses or stops. The windowed size and full-screen state go to a small JSON file in
 * the destructor, and Open without a size reads them back.
 */
#include "app/WindowHost.h"

#include <SDL_image.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "app/Bootstrap.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace vorbel::app {

namespace {
constexpr int kMouseFinger = 0;
// Both the step of the first frame, which has no earlier time to measure from, and the length a
// paced frame is held to.
constexpr double kFrameSeconds = 1.0 / 60.0;
// A stall (a breakpoint, a dragged window) is not replayed as one huge step.
constexpr float kMaxStep = 0.1f;
constexpr int kMinWidth = 180, kMinHeight = 320;
constexpr const char* kStateFile = "window.json";

std::string StatePath() {
    return engine::Paths::DataDir() + "/" + kStateFile;
}

[[maybe_unused]] bool Set(const char* name) {  // only where displays are looked for
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

// A missing file, broken JSON or a value that is not an object gives the default state, whose
// width 0 makes Open use kDefaultSize. Size and flag are judged apart, so a rejected size still
// keeps full screen.
WindowState ReadWindowState() {
    WindowState state;
    auto text = engine::Paths::ReadFile(StatePath());
    if (!text) return state;
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return state;
    // A missing key or a non-integer such as 450.5 reads as 0, which fails the minimum below. Read
    // as 64 bits so the range is checked before the value is narrowed to int.
    auto number = [&j](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : int64_t{0};
    };
    const int64_t w = number("width"), h = number("height");
    // A size no window can have is no size at all.
    if (w >= kMinWidth && h >= kMinHeight && w <= 16384 && h <= 16384)
        state.width = static_cast<int>(w), state.height = static_cast<int>(h);
    auto full = j.find("fullScreen");
    state.fullScreen = full != j.end() && full->is_boolean() && full->get<bool>();
    return state;
}

void WriteWindowState(const WindowState& state) {
    const nlohmann::json j = {
        {"width", state.width}, {"height", state.height}, {"fullScreen", state.fullScreen}};
    engine::Paths::MakeDirs(engine::Paths::DataDir());
    if (!engine::Paths::WriteFileAtomic(StatePath(), j.dump() + "\n"))
        engine::Log::Warning("cannot keep the window's size in " + StatePath());
}

// Both sides shrink by one factor, and the 1.0 among the candidates keeps a window from being
// enlarged. For 450x800 on a usable 1366x664 the room is 1350x600, the scale min(1, 3, 0.75) =
// 0.75, and the result 337x600.
WindowSize FitWindow(WindowSize wanted, int usableWidth, int usableHeight) {
    // Room for the title bar and frame the window manager adds outside the window's size.
    constexpr int kTitleBar = 64, kFrame = 16;
    const int roomW = usableWidth - kFrame, roomH = usableHeight - kTitleBar;
    // OpenWindow passes 0x0 when SDL cannot tell the usable area; the room is then negative and
    // the wanted size stands.
    if (roomW <= 0 || roomH <= 0 || wanted.width <= 0 || wanted.height <= 0)
        return wanted;  // unknown display
    const double scale = std::min(
        {1.0, static_cast<double>(roomW) / wanted.width, static_cast<double>(roomH) / wanted.height});
    // The minimum is applied after scaling, so on a very small display it wins over the room:
    // 135x240 becomes 180x320.
    return {std::max(kMinWidth, static_cast<int>(std::floor(wanted.width * scale))),
            std::max(kMinHeight, static_cast<int>(std::floor(wanted.height * scale)))};
}

bool HasDisplay() {
#if defined(__linux__)
    // Without one SDL would pick its offscreen driver, and the game would run unseen.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A driver asked for by name needs no display variable; with another driver name one of the
    // two below must still be set.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return true;
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// The order matters: the state is read while the window still exists, the hook is cleared before
// the video system stops, and renderer_ goes before the canvas or SDL renderer it was made on, and
// those before the window.
WindowHost::~WindowHost() {
    Remember();
    engine::EventSystem::textInputHook() = nullptr;
    renderer_.reset();
    canvas_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A size asked for is taken as it is, neither fitted to the display nor opened full screen.
bool WindowHost::Open(int width, int height) {
    return OpenWindow({width, height}, false, false);
}

bool WindowHost::Open() {
    const WindowState last = ReadWindowState();
    const WindowSize size = last.width > 0 ? WindowSize{last.width, last.height} : kDefaultSize;
    return OpenWindow(size, true, last.fullScreen);
}

// Stops at the first stage that fails and leaves what was already made in the members for the
// destructor to free. Hints and class variables come first because SDL reads them while starting
// up or making the window and its textures.
bool WindowHost::OpenWindow(WindowSize size, bool fit, bool fullScreen) {
    // Touch screens send fingers; the mouse events SDL makes up from them would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (drawOnCanvas) WindowCanvas::PrepareVideo();
    // The class the desktop entry names (StartupWMClass), on X11 and Wayland alike.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    // The 0 in both calls keeps a class that the environment already sets.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
        return false;
    }
    if (fit) {
        // The window fits the display's usable area (panels and docks left out).
        SDL_Rect usable{0, 0, 0, 0};
        // Display 0 is measured because SDL_WINDOWPOS_CENTERED places the window on that one.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        size = FitWindow(size, usable.w, usable.h);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Vorbel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, flags);
    if (!window_) {
        engine::Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    // Set here and not only on a resize: a window opened and closed in full screen may never
    // report a windowed size, and Remember would then save 0x0.
    windowed_ = size;
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
    SetIcon();
    if (drawOnCanvas) {
        canvas_ = std::make_unique<WindowCanvas>(window_);
        if (!canvas_->ok()) return false;
        renderer_ = std::make_unique<engine::Renderer>(canvas_->renderer());
    } else if (!OpenRenderer()) {
        return false;
    }
    SDL_StopTextInput();  // on only while a text field has the focus
    // The lambda captures nothing, so the hook holds no pointer to this host.
    engine::EventSystem::textInputHook() = [](bool on) {
        if (on)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    };
    return true;
}

void WindowHost::SetIcon() {
    auto path = engine::Paths::FindAsset(kIconAsset);
    SDL_Surface* icon = path ? IMG_Load(path->c_str()) : nullptr;
    if (!icon) {
        engine::Log::Warning(std::string("the window has no icon: cannot read ") + kIconAsset);
        return;
    }
    // SDL makes its own copy of the picture, so the surface can be freed right after.
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    hasIcon_ = true;
}

void WindowHost::ToggleFullScreen() {
    // The desktop flag contains the bit of plain full screen, so this is true for either kind.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Saves windowed_, not the current size, so closing while full screen or maximised does not make
// the next window that large.
void WindowHost::Remember() {
    if (!window_ || !remember) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    WriteWindowState({windowed_.width, windowed_.height, full});
}

engine::Vec2 WindowHost::WindowToScreen(float x, float y) const {
    // Window points to output pixels (they differ on high-density displays), then through the letterbox.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (canvas_)
        ow = canvas_->width(), oh = canvas_->height();
    else
        SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    // In a window 450 points wide with 900 output pixels, x = 100 becomes 200 before the letterbox
    // is undone. The max keeps a zero window size from dividing.
    engine::Vec2 output{x * ow / std::max(1, ww), y * oh / std::max(1, wh)};
    return renderer_->OutputToScreen(output);
}

// Gives SDL's arbitrary finger ids small numbers that last until the finger lifts. Without create
// an unknown id gives -1, so a move or lift that had no press is dropped. Numbers are reused: with
// fingers 1 and 2 down and 1 lifted, the next touch is 1 again.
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
            // Only marks the end: unless the window is minimised, Frame still draws this frame as
            // the last one, so a capture is written when the user closes the window too.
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
            // Without a press on record, as after the cancel on lost focus, the release is not
            // passed on.
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
                mouseDown_ = false;
                input.Release(kMouseFinger,
                              WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL: {
            // Over the list or paged view under the mouse pointer; notches, up positive.
            const float x = static_cast<float>(e.wheel.mouseX), y = static_cast<float>(e.wheel.mouseY);
            // preciseY carries fractions of a notch; when it is 0 the whole notches are used. A
            // flipped wheel reports the opposite sign, so it is turned back to keep up positive.
            float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (auto* es = engine::EventSystem::current()) es->Scroll(WindowToScreen(x, y), steps);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions run from 0 to 1 across the window, so they are first scaled to
            // points like the mouse's: 0.5 of 450 is 225.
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
                // Erased only after the release, since this frees the number for another touch.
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
            // The size it goes back to from full screen, and opens with next time.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) == 0)
                SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
            // A minimised or hidden window is the desktop's version of the app going to the
            // background; restoring or showing it brings the app back. Before the first
            // frame is on the screen, hiding and showing are the window being created.
            if (!shown_ &&
                (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_SHOWN))
                break;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                // One minimising can bring both events; minimized_ lets only the first pause the
                // game, and likewise only one resume it below.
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
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
            // Tested before plain Enter, so Alt+Enter does not also submit a text field.
            if (key == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT) != 0)) {
                // A held key repeats and would flip the mode back and forth.
                if (!e.key.repeat) ToggleFullScreen();
            } else if (key == SDLK_ESCAPE && !e.key.repeat) {
                engine::EventSystem::Back();
            } else if (key == SDLK_BACKSPACE) {
                if (auto* es = engine::EventSystem::current()) es->Key(engine::UiKey::Backspace);
            } else if (enter) {
                if (auto* es = engine::EventSystem::current()) es->Key(engine::UiKey::Submit);
            } else if ((e.key.keysym.mod & KMOD_CTRL) &&
                       (e.key.keysym.sym == SDLK_z || e.key.keysym.sym == SDLK_y)) {
                const char letter = e.key.keysym.sym == SDLK_z ? 'z' : 'y';
                if (auto c =
                        engine::EventSystem::EditCommandOfKey(letter, (e.key.keysym.mod & KMOD_SHIFT) != 0))
                    engine::EventSystem::Edit(*c);
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (auto* es = engine::EventSystem::current()) es->TextInput(e.text.text);
            break;
        default:
            break;
    }
}

bool WindowHost::OpenRenderer() {
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The fallback asks for no vsync; the pacing in Frame then sets the speed.
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        engine::Log::Error(std::string("cannot make a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0) engine::Log::Info(std::string("renderer: ") + info.name);
    renderer_ = std::make_unique<engine::Renderer>(sdl_);
    return true;
}

void WindowHost::Capture() {
    bool saved = false;
    if (canvas_) {
        saved = canvas_->SavePng(capturePath);
    } else {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            // No file is written when the pixels could not be read.
            saved = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
                    IMG_SavePNG(s, capturePath.c_str()) == 0;
            SDL_FreeSurface(s);
        }
    }
    if (!saved) engine::Log::Error("cannot capture the window into " + capturePath);
}

void WindowHost::Present() {
    if (canvas_)
        canvas_->Present();
    else
        SDL_RenderPresent(sdl_);
}

void WindowHost::Run(int maxFrames) {
    // Counted from the frames already drawn: Run(10) after 30 frames stops at 40.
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
        // Moves the clock along, so the time spent hidden is not part of the first step after the
        // window returns.
        last_ = SDL_GetPerformanceCounter();
    }
    // Reached when the caller owns the loop or the program quits while minimised: nothing is
    // stepped, drawn or captured.
    if (minimized_) {
        last_ = SDL_GetPerformanceCounter();
        return running_;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = first_ ? static_cast<float>(kFrameSeconds) : static_cast<float>((now - last_) / tick);
    last_ = now;
    // A stall of 2 s moves the game on by 0.1 s.
    engine.Step(std::clamp(dt, 0.0f, kMaxStep));
    // A resized window gets a canvas of its new size, and a renderer drawing into it.
    if (canvas_ && canvas_->Fit()) {
        // Fit has already dropped the canvas that renderer_ was made on, so renderer_ must be
        // replaced before the next draw.
        if (!canvas_->ok()) return false;
        renderer_ = std::make_unique<engine::Renderer>(canvas_->renderer());
    }
    renderer_->RenderFrame();
    ++frame_;
    // Compared after the count went up: with Run(1) from the start, frame_ is 1 here and the first
    // frame is also the last.
    bool lastFrame = !running_ || (stopAt_ > 0 && frame_ == stopAt_);
    // Captured before presenting, since SDL does not promise to keep the drawn picture after
    // SDL_RenderPresent.
    if (lastFrame && !capturePath.empty()) Capture();
    Present();
    if (first_ && onFirstFrame) onFirstFrame();
    first_ = false;
    shown_ = true;
    if (pace) {
        // Held to 1/60 s by the clock, whatever SDL says of vsync: a virtual display
        // or a driver that ignores vsync would otherwise spin.
        double spent = (SDL_GetPerformanceCounter() - now) / tick;
        // spent covers the step, the drawing and any vsync wait in Present. After 5 ms some 11.67
        // ms are left, cut to a delay of 11.
        if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
    }
    return running_ && !lastFrame;
}

}  // namespace vorbel::app
