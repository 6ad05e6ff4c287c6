#pragma once
// The desktop window: an SDL2 window in portrait with the layout letterboxed into it,
// the mouse as finger 0 and touch-screen fingers as 1, 2, ..., F11 for full screen, Esc
// as the back key, text input for focused fields, and the frame loop (Step, draw,
// present) at 60 frames per second with vsync.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace vorbel::app {

// Everything a window of the game needs before its first frame: the event system, the
// back key, the title shell, the ads drawn on screen, the lifecycle watcher; then the
// scene (the play scene at that level). False when the scene cannot be loaded.
bool StartGameScene(const std::string& scene, int level);

class WindowHost {
public:
    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    bool Open(int width, int height);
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
    // Holds each frame to 1/60 s when the display has no vsync (off in tests).
    bool pace = true;
    // Writes the last frame drawn to a PNG file when Run ends (checking the window's look).
    std::string capturePath;
    // Called once the first frame is on the screen (start-up timing).
    void (*onFirstFrame)() = nullptr;

private:
    void HandleEvent(const SDL_Event& e);
    void Capture();
    engine::Vec2 WindowToScreen(float x, float y) const;
    int FingerFor(SDL_FingerID id, bool create);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
    bool running_ = true;
    bool mouseDown_ = false;
    bool vsync_ = false;
    bool minimized_ = false;
    bool first_ = true;
    int frame_ = 0;
    int stopAt_ = 0;  // the frame count at which Run stops (0: none)
    Uint64 last_ = 0;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace vorbel::app
