#pragma once
// The desktop window: an SDL2 window in portrait with the layout letterboxed into it,
// the mouse as finger 0 and touch-screen fingers as 1, 2, ..., F11 or Alt+Enter for full
// screen, Esc as the back key, text input for focused fields, and the frame loop (Step,
// draw, present) at 60 frames per second, drawn through a software canvas. It carries the desktop entry's
// class and the program's icon, and keeps its size and full-screen state in the data folder.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/WindowCanvas.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace vorbel::app {

// What the window looked like when it last closed ("window.json" in the data folder).
struct WindowState {
    int width = 0, height = 0;  // 0: never opened
    bool fullScreen = false;
};
WindowState ReadWindowState();
void WriteWindowState(const WindowState& state);

// The first window's size: portrait 9:16, as large as the usual 450 x 800, within the
// display's usable area less room for the title bar.
struct WindowSize {
    int width = 0, height = 0;
};
WindowSize FitWindow(WindowSize wanted, int usableWidth, int usableHeight);

// Whether there is a display to open a window on (Linux: X11 or Wayland, or SDL's
// offscreen or dummy driver asked for by name).
bool HasDisplay();

class WindowHost {
public:
    // The class (WM_CLASS, the Wayland app id) desktops match to the menu entry.
    static constexpr const char* kWindowClass = "org.example.vorbel";
    static constexpr const char* kIconAsset = "icons/hicolor/64x64/apps/vorbel.png";
    static constexpr WindowSize kDefaultSize{450, 800};

    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window at size, or (with none) at the size and state it had when it last
    // closed, fitted to the display.
    // Draws through the software canvas copied onto the window's surface, the path of the
    // screenshots and benchmarks, with no GPU driver loaded (the desktop); false: through
    // SDL's renderer for the window (a browser's canvas, scaled by the GPU at any pixel
    // ratio). Set before Open.
    bool drawOnCanvas = true;
    bool Open(int width, int height);
    bool Open();
    // Runs frames until the window closes (or maxFrames frames, when positive).
    void Run(int maxFrames = 0);
    // One frame: events, a step of the game, drawing; false once the window closed or
    // the last frame of Run's count was drawn. A browser calls it from its animation frame.
    bool Frame();
    // Waits for events while the window is hidden (false where the caller owns the loop).
    bool waitWhileHidden = true;
    // The number of the first touch-screen finger: 1 beside the desktop's mouse (0), 0 in
    // a phone's browser, where the first finger drives the game. A pressed mouse keeps 0.
    int firstTouchFinger = 1;
    // Holds each frame to at least 1/60 s, measured (off in tests).
    bool pace = true;
    // Writes the last frame drawn to a PNG file when Run ends (checking the window's look).
    std::string capturePath;
    // Called once the first frame is on the screen (start-up timing).
    void (*onFirstFrame)() = nullptr;
    // Keeps the window's size and state for the next start (off in tests).
    bool remember = true;

    SDL_Window* window() const { return window_; }
    bool hasIcon() const { return hasIcon_; }
    void ToggleFullScreen();

private:
    bool OpenWindow(WindowSize size, bool fit, bool fullScreen);
    void SetIcon();
    void Remember();
    void HandleEvent(const SDL_Event& e);
    void Capture();
    bool OpenRenderer();
    void Present();
    engine::Vec2 WindowToScreen(float x, float y) const;
    int FingerFor(SDL_FingerID id, bool create);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowCanvas> canvas_;  // drawOnCanvas
    SDL_Renderer* sdl_ = nullptr;           // otherwise
    std::unique_ptr<engine::Renderer> renderer_;
    bool running_ = true;
    bool mouseDown_ = false;
    bool minimized_ = false;
    bool shown_ = false;  // the first frame is on the screen
    bool hasIcon_ = false;
    WindowSize windowed_;  // the size when neither full screen nor maximised
    bool first_ = true;
    int frame_ = 0;
    int stopAt_ = 0;  // the frame count at which Run stops (0: none)
    Uint64 last_ = 0;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace vorbel::app
