/*
 * Plugs SDL picture decoding and the animated image component into the engine's shared registries.
 */
#include "engine/render/SdlRendering.h"

#include "engine/render/AnimatedImage.h"
#include "engine/render/RenderComponents.h"

namespace engine {

void InstallSdlRendering() {
    // Changing the reader drops loaded atlases, so Sprite pointers taken earlier would dangle.
    AtlasLibrary::Get().SetPictureReader(&DecodeAtlasPicture);
    ComponentRegistry::Get()
        .Register<AnimatedImage>("AnimatedImage")
        .Custom("color", &ReadGraphicColor<AnimatedImage>)
        .Custom("raycastTarget", &ReadRaycastTarget<AnimatedImage>);
}

}  // namespace engine
