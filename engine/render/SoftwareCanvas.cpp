/*
 * Pairs an ARGB8888 surface with an SDL software renderer that draws into it. Each pair is also
 * entered in a process-wide, mutex-guarded list, so TargetOf can get from a bare renderer pointer
 * back to its pixels. The constructor registers the pair and the destructor removes it again.
 * Reading a pixel and saving a PNG flush the renderer first, because SDL may still hold queued
 * draw calls.
 */
#include "engine/render/SoftwareCanvas.h"

#include <SDL_image.h>

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Targets {
    std::mutex mutex;
    std::vector<std::pair<const SDL_Renderer*, SDL_Surface*>> list;
};

Targets& AllTargets() {
    static Targets* targets = new Targets();  // never destroyed: canvases may outlive statics
    return *targets;
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("cannot make a software renderer: ") + SDL_GetError());
    if (renderer_) {
        Targets& t = AllTargets();
        std::lock_guard<std::mutex> lock(t.mutex);
        t.list.emplace_back(renderer_, surface_);
    }
}

SoftwareCanvas::~SoftwareCanvas() {
    if (renderer_) {
        Targets& t = AllTargets();
        std::lock_guard<std::mutex> lock(t.mutex);
        // The entry goes before the renderer is destroyed, so a later renderer at the same address
        // cannot match a stale surface.
        std::erase_if(t.list, [this](const auto& e) { return e.first == renderer_; });
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* SoftwareCanvas::TargetOf(const SDL_Renderer* renderer) {
    Targets& t = AllTargets();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (const auto& [r, s] : t.list)
        if (r == renderer) return s;
    return nullptr;
}

Color SoftwareCanvas::PixelAt(int x, int y) {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Black();
    if (renderer_) SDL_RenderFlush(renderer_);
    // The pitch counts bytes, so the row is found with a byte pointer before it is read as 32-bit
    // pixels.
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
