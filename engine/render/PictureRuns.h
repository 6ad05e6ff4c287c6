#pragma once
// A kept picture as runs of its rows: transparent pixels are left out, opaque runs are
// copied and only the soft edges are blended when the picture is put on a software canvas.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/KeptPicture.h"

namespace engine {

// Runs of the non-transparent pixels of an ARGB8888 picture, `width` pixels a row,
// leaving out the pixels inside `hole`.
std::vector<PictureRun> RunsOf(const std::vector<std::uint32_t>& pixels, int width, int height,
                               SDL_Rect hole = {0, 0, 0, 0});

// Where the runs (in row order) of each of `height` rows start, and one more for the end.
std::vector<int> RowStartsOf(const std::vector<PictureRun>& runs, int height);

// Puts the picture on an ARGB8888 surface with its top-left at (x, y), inside `clip`.
// False when the surface has another format (nothing drawn).
bool BlendRuns(SDL_Surface* surface, SDL_Rect clip, int x, int y, const std::vector<std::uint32_t>& pixels,
               int width, const std::vector<PictureRun>& runs);

// Puts a kept picture (its pixels, runs and row starts) on an ARGB8888 surface stretched by
// kx, ky (both positive), its top-left at output (x, y), inside `clip`: each pixel takes
// the picture's pixel under its centre. False when the surface has another format or the
// picture is incomplete (nothing drawn).
bool BlendRunsScaled(SDL_Surface* surface, SDL_Rect clip, float x, float y, float kx, float ky,
                     const KeptPicture& pic);

// Puts a kept picture on an ARGB8888 surface as it is, its top-left at (x, y), tinted by
// `tint` (each channel multiplied, as a texture's colour and alpha modulation does).
bool BlendRunsTinted(SDL_Surface* surface, SDL_Rect clip, int x, int y, const KeptPicture& pic,
                     SDL_Color tint);

}  // namespace engine
