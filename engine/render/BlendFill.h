#pragma once
// Alpha-blended solid rectangles written straight into a 32-bit ARGB surface, with the
// same arithmetic as SDL's software fill (dst * (255 - a) / 255 + colour * a / 255 per
// channel) but many pixels at a time: a full-screen dimming layer is a large share of a
// software frame.
#include <SDL.h>

namespace engine {

// The rectangle is clipped to the surface. Surfaces of other formats are left alone
// (false), as is an unlockable one.
bool BlendFill(SDL_Surface* surface, SDL_Rect rect, SDL_Color color);

}  // namespace engine
