/*
 * Makes an SDL renderer for a window, accelerated with vsync if possible and software otherwise,
 * and reports which it got; the caller owns it.
 */
#include "app/WindowRenderer.h"

#include <string>

#include "engine/core/Log.h"

namespace vorbel::app {

WindowRenderer MakeWindowRenderer(SDL_Window* window) {
    WindowRenderer out;
    out.sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!out.sdl) out.sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!out.sdl) {
        engine::Log::Error(std::string("cannot make a renderer: ") + SDL_GetError());
        return out;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(out.sdl, &info) == 0) {
        // Read from the renderer made, as a driver may refuse the vsync asked for.
        out.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        engine::Log::Info(std::string("renderer: ") + info.name +
                          (out.vsync ? " with vsync" : " without vsync"));
    }
    return out;
}

}  // namespace vorbel::app
