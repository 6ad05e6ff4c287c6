/*
 * Sends a graphic to the Draw of its own class, picked by kind() because the base class declares
 * none.
 */
#include "engine/render/DrawGraphic.h"

#include "engine/render/AnimatedImage.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Text.h"
#include "engine/render/Trail.h"

namespace engine {

// The casts are unchecked, so each class must pass its own kind to Graphic's constructor. A kind
// without a case here draws nothing.
void DrawGraphic(Graphic& g, RenderContext& ctx) {
    switch (g.kind()) {
        case GraphicKind::Image:
            static_cast<Image&>(g).Draw(ctx);
            return;
        case GraphicKind::Text:
            static_cast<Text&>(g).Draw(ctx);
            return;
        case GraphicKind::AnimatedImage:
            static_cast<AnimatedImage&>(g).Draw(ctx);
            return;
        case GraphicKind::ParticleEffect:
            static_cast<ParticleEffect&>(g).Draw(ctx);
            return;
        case GraphicKind::Trail:
            static_cast<Trail&>(g).Draw(ctx);
            return;
    }
}

}  // namespace engine
