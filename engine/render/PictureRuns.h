#pragma once
// A kept picture as runs of its rows: transparent pixels are left out, opaque runs are
// copied and only the soft edges are blended when the picture is put on a software canvas.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/KeptPicture.h"

namespace engine {

// Runs of the non-transparent pixels of an ARGB8888 picture, `width` pixels a row.
std::vector<PictureRun> RunsOf(const std::vector<std::uint32_t>& pixels, int width, int height);

// Puts the picture on an ARGB8888 surface with its top-left at (x, y), inside `clip`.
// False when the surface has another format (nothing drawn).
bool BlendRuns(SDL_Surface* surface, SDL_Rect clip, int x, int y, const std::vector<std::uint32_t>& pixels,
               int width, const std::vector<PictureRun>& runs);

}  // namespace engine
