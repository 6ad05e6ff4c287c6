/*
 * Gives a texture back: unlisted first, then destroyed, or merely forgotten if its renderer is
 * gone.
 */
#include "engine/render/RenderTexture.h"

namespace engine {

void RenderTexture::Reset() {
    if (auto owner = owner_.lock()) {
        owner->live.erase(texture_);
        owner->destroy(texture_);
    }
    texture_ = nullptr;
    owner_.reset();
    width_ = height_ = 0;
}

}  // namespace engine
