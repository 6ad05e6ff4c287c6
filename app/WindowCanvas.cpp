#include "app/WindowCanvas.h"

#include "engine/core/Log.h"

namespace vorbel::app {

void WindowCanvas::PrepareVideo() {
    // The window's surface straight from the display (shared memory on X11), not through a
    // GPU renderer that SDL would otherwise load a driver for just to show one picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

WindowCanvas::WindowCanvas(SDL_Window* window) : window_(window) {
    Fit();
}

bool WindowCanvas::Fit() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        engine::Log::Error(std::string("the window has no surface to draw on: ") + SDL_GetError());
        canvas_.reset();
        return false;
    }
    if (canvas_ && canvas_->width() == surface->w && canvas_->height() == surface->h) return false;
    canvas_ = std::make_unique<engine::SoftwareCanvas>(surface->w, surface->h);
    // Copied as it is: the canvas's alpha is not blended onto the window.
    if (canvas_->surface()) SDL_SetSurfaceBlendMode(canvas_->surface(), SDL_BLENDMODE_NONE);
    return true;
}

bool WindowCanvas::Present() {
    if (!ok()) return false;
    SDL_RenderFlush(canvas_->renderer());
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || SDL_BlitSurface(canvas_->surface(), nullptr, surface, nullptr) != 0 ||
        SDL_UpdateWindowSurface(window_) != 0) {
        engine::Log::Error(std::string("cannot present the frame: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace vorbel::app
