#pragma once
// What a desktop window draws into: an off-screen software canvas of the window's pixel
// size, copied onto the window's surface to present. The game then takes the same
// drawing path in the window as in its screenshots and benchmarks (kept pictures, direct
// fills), needs no GPU driver, and presents with one copy a frame. The window and the
// render benchmark both draw through it.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/SoftwareCanvas.h"

namespace vorbel::app {

class WindowCanvas {
public:
    // Set before the window is made.
    static void PrepareVideo();
    explicit WindowCanvas(SDL_Window* window);

    // Matches the canvas to the window's pixel size; true when it made a new one (after a
    // resize), whose renderer replaces the old one's. False from ok() when none could be made.
    bool Fit();
    bool ok() const { return canvas_ && canvas_->ok(); }
    SDL_Renderer* renderer() const { return canvas_ ? canvas_->renderer() : nullptr; }
    int width() const { return canvas_ ? canvas_->width() : 0; }
    int height() const { return canvas_ ? canvas_->height() : 0; }

    // Puts the frame drawn on the window.
    bool Present();
    bool SavePng(const std::string& path) { return canvas_ && canvas_->SavePng(path); }

private:
    SDL_Window* window_;
    std::unique_ptr<engine::SoftwareCanvas> canvas_;
};

}  // namespace vorbel::app
