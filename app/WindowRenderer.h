#pragma once
// The renderer a desktop window draws with: SDL's accelerated renderer with vsync where
// the display has one, else its software renderer. The window and the render benchmark
// make theirs the same way, so the benchmark measures the window's own path.
#include <SDL.h>

namespace vorbel::app {

struct WindowRenderer {
    SDL_Renderer* sdl = nullptr;  // null when none could be made (the error is logged)
    bool vsync = false;
};

WindowRenderer MakeWindowRenderer(SDL_Window* window);

}  // namespace vorbel::app
