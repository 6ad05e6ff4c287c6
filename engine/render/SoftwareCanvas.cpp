#include "engine/render/SoftwareCanvas.h"

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("cannot make a software renderer: ") + SDL_GetError());
}

SoftwareCanvas::~SoftwareCanvas() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Color SoftwareCanvas::PixelAt(int x, int y) {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Black();
    if (renderer_) SDL_RenderFlush(renderer_);
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, surface_->format, &r, &g, &b, &a);
    return Color::Bytes(r, g, b, a);
}

bool SoftwareCanvas::SavePng(const std::string& path) {
    if (!surface_) return false;
    if (renderer_) SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
