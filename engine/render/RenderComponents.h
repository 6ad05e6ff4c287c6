#pragma once
// Registers "Image", "Text", "RectMask", "CanvasGroup", "ParticleEffect" and "Trail"
// for node templates. Safe to call more than once.
namespace engine {
void RegisterRenderComponents();
}
