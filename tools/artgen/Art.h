// Drawing routines for every picture the game uses. Each draws centred on the canvas's current
// origin, so callers place and scale it with the canvas transform.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

// Renders a w x h picture with the origin moved to its centre.
Image render(int w, int h, const std::function<void(Canvas&)>& draw, int supersample = 4);

namespace art {

// Ball skins: a style per skin id (cycled), painted in the skin's colour and accent.
int ballStyleCount();
void ball(Canvas& cv, int style, Rgba color, Rgba accent, float radius);

// Balloons. `colorIndex` 1..15 picks the body colour shared by every look (the popped-balloon
// mark of the same index matches it); the look sets the pattern, painted in `decor`.
constexpr int kBalloonColors = 15;
Rgba balloonColor(int colorIndex);
int balloonLookCount();
// Body about 62 x 78 with knot and string below, inside a 72 x 100 box at scale 1.
void balloon(Canvas& cv, int look, Rgba body, Rgba decor, Rgba string);
void balloonMark(Canvas& cv, Rgba body, int seed, float radius);

// Wall-theme pieces.
void thorn(Canvas& cv, Rgba wall, Rgba accent, float radius);
void spring(Canvas& cv, Rgba wall, Rgba accent, float width, float height);
void speedUp(Canvas& cv, Rgba wall, Rgba accent, float width, float height);

// Coloured item art (in a box of `size` pixels).
void gem(Canvas& cv, Rgba color, float size);
void chest(Canvas& cv, bool open, float size);
void key(Canvas& cv, Rgba color, float size);
void lock(Canvas& cv, Rgba color, float size);
void magnet(Canvas& cv, float size);
void shield(Canvas& cv, Rgba color, float size);
void bulb(Canvas& cv, float size);
void pin(Canvas& cv, Rgba color, float size);
void gift(Canvas& cv, Rgba box, Rgba ribbon, float size);
void star(Canvas& cv, Rgba color, float size);
void hand(Canvas& cv, float size);
// The help guide's turning dial: a white wheel with a red and a blue curved arrow.
void guideControl(Canvas& cv, float size);
// The help guide's shot, 520 x 380: pulled back from the ball, or released and flying to
// a balloon.
void guideShot(Canvas& cv, bool released);

// The game's name drawn as a logo, about 540 x 180 (the loading screen).
void logo(Canvas& cv);

// Flat white glyphs for buttons, drawn in the unit box [-1, 1]; templates tint them.
const std::vector<std::string>& glyphNames();
void glyph(Canvas& cv, const std::string& name, Rgba ink);

}  // namespace art
}  // namespace artgen
