#pragma once
// An off-screen picture with SDL's software renderer: headless screenshots, tests and
// benchmarks. Needs no video device.
#include <SDL.h>

#include <string>

#include "engine/core/Math.h"

namespace engine {

class SoftwareCanvas {
public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }

    // The picture a software renderer made by a canvas draws into (null for others), so
    // the renderer can write some fills itself.
    static SDL_Surface* TargetOf(const SDL_Renderer* renderer);

    // Finishes queued drawing; reads one pixel (black outside the picture).
    Color PixelAt(int x, int y);
    bool SavePng(const std::string& path);

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
