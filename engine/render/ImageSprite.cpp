// What an image is without a screen: the sprite it shows, looked up by name, and the
// size it gives its node. Its drawing is in Image.cpp (SDL back end).
#include "engine/render/Image.h"

#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"

namespace engine {

bool Image::SetSprite(const std::string& atlas, const std::string& sprite) {
    atlas_ = atlas;
    spriteName_ = sprite;
    resolvedGeneration_ = 0;
    Resolve();
    return sprite_ != nullptr;
}

void Image::SetSprite(const Sprite* sprite) {
    sprite_ = sprite;
    atlas_ = sprite && sprite->atlas ? sprite->atlas->name() : std::string();
    spriteName_ = sprite ? sprite->name : std::string();
    resolvedGeneration_ = AtlasLibrary::Get().generation();
}

void Image::Resolve() {
    uint32_t gen = AtlasLibrary::Get().generation();
    if (resolvedGeneration_ == gen) return;
    resolvedGeneration_ = gen;
    if (spriteName_.empty()) {
        sprite_ = nullptr;
    } else if (atlas_.empty()) {
        // No atlas: the sprite names a picture of its own ("Textures/bg").
        size_t slash = spriteName_.find_last_of('/');
        sprite_ = AtlasLibrary::Get().FindSprite(
            spriteName_, slash == std::string::npos ? spriteName_ : spriteName_.substr(slash + 1));
    } else {
        sprite_ = AtlasLibrary::Get().FindSprite(atlas_, spriteName_);
    }
}

void Image::Awake() {
    Resolve();
}

void Image::SetNativeSize() {
    Resolve();
    if (sprite_) node()->SetSize(sprite_->size());
}

}  // namespace engine
