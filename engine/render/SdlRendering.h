#pragma once
// The renderer's SDL back end (library vorbel_engine_render_sdl), for the programs that
// draw: Renderer, SoftwareCanvas, fonts, the drawing of every graphic, atlases decoded
// with their pixels and the animated pictures. A headless program links none of it.
#include <optional>
#include <string>

#include "engine/render/SpriteAtlas.h"

namespace engine {

// Atlases are read with their pixels from now on, and "AnimatedImage" is registered for
// templates. Once, before templates or atlases are loaded (app/Bootstrap.cpp).
void InstallSdlRendering();

// Decodes an atlas's picture with SDL_image, as ARGB8888.
std::optional<AtlasPicture> DecodeAtlasPicture(const std::string& path, std::string& why);

}  // namespace engine
