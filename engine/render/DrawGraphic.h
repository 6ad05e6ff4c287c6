#pragma once
// Draws one graphic with its kind's drawing (the renderer's one way to reach them).
namespace engine {

class Graphic;
class RenderContext;

void DrawGraphic(Graphic& graphic, RenderContext& ctx);

}  // namespace engine
