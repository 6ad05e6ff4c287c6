#pragma once
// Registers "Image", "Text", "RectMask", "LayoutMark", "CanvasGroup", "ParticleEffect" and
// "Trail" for node templates. Safe to call more than once. ("AnimatedImage" comes with the
// SDL back end: InstallSdlRendering.)
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterRenderComponents();

// Fields declared on Graphic, for each registered graphic type.
template <class T>
bool ReadGraphicColor(T& g, const Json& j, TemplateContext&) {
    return ReadColor(j, g.color);
}
template <class T>
bool ReadRaycastTarget(T& g, const Json& j, TemplateContext&) {
    if (!j.is_boolean()) return false;
    g.raycastTarget = j.get<bool>();
    return true;
}

}  // namespace engine
