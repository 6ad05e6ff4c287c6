// Particles on a software canvas: each is its effect's sprite at a whole pixel size, kept
// once per size, faded and put on the canvas directly, instead of a textured quad each.
#include <algorithm>
#include <cmath>

#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

namespace {

constexpr int kMaxKeptSize = 64;  // larger particles are drawn as a mesh

struct Placed {
    int x, y, size;
};

// A particle's square in whole output pixels.
Placed PlaceOf(Vec2 centre, float half) {
    const int size = std::max(1, static_cast<int>(std::lround(2 * half)));
    return {static_cast<int>(std::lround(centre.x - size * 0.5f)),
            static_cast<int>(std::lround(centre.y - size * 0.5f)), size};
}

}  // namespace

const KeptPicture* ParticleEffect::SpriteAt(RenderContext& ctx, int size, std::uint32_t hue) {
    if (sizedSprite_ != sprite_ || sizedHue_ != hue) {
        sized_.clear();
        sizedSprite_ = sprite_;
        sizedHue_ = hue;
    }
    if (sized_.empty()) sized_.resize(kMaxKeptSize + 1);
    std::unique_ptr<KeptPicture>& slot = sized_[static_cast<size_t>(size)];
    if (slot) return slot->ready ? slot.get() : nullptr;
    slot = std::make_unique<KeptPicture>();
    Renderer& renderer = ctx.renderer();
    SDL_Texture* atlas = ctx.AtlasTexture(sprite_->atlas);
    if (!atlas || !renderer.BeginPicture(*slot, size, size)) return nullptr;
    // The texels in the hue, filtered to the size: the picture is faded and blended when put.
    SDL_Rect src{sprite_->x, sprite_->y, sprite_->w, sprite_->h}, dst{0, 0, size, size};
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(atlas, hue >> 16 & 0xff, hue >> 8 & 0xff, hue & 0xff);
    SDL_RenderCopy(ctx.sdl(), atlas, &src, &dst);
    SDL_SetTextureColorMod(atlas, 255, 255, 255);
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    renderer.EndPicture(*slot);
    slot->ready = !slot->pixels.empty();
    return slot->ready ? slot.get() : nullptr;
}

bool ParticleEffect::DrawOnCanvas(RenderContext& ctx, float pixelsPerWorld, Color tint) {
    if (!sprite_ || !ctx.renderer().onCanvas()) return false;
    const Affine& view = ctx.worldToOutput();
    if (view.b != 0 || view.c != 0) return false;
    // Particles that only fade keep their hue in the sprite's pictures; then only their
    // alpha is worked out per pixel.
    const bool fadeOnly =
        startColor.r == endColor.r && startColor.g == endColor.g && startColor.b == endColor.b;
    const SDL_Color k = ToSdl(startColor * tint);
    const std::uint32_t hue = fadeOnly ? static_cast<std::uint32_t>(k.r << 16 | k.g << 8 | k.b) : 0xffffffu;
    // All or none: the mesh is drawn after whatever is put on the canvas at once.
    for (const Particle& p : particles_) {
        const float half = 0.5f * Lerp(startSize, endSize, p.age / p.life) * p.scale * pixelsPerWorld;
        if (half > 0.05f && (!(half < kMaxKeptSize * 0.5f) || !SpriteAt(ctx, PlaceOf({}, half).size, hue)))
            return false;
    }
    for (const Particle& p : particles_) {
        const float t = p.age / p.life;
        const float half = 0.5f * Lerp(startSize, endSize, t) * p.scale * pixelsPerWorld;
        if (half <= 0.05f) continue;
        const Placed at = PlaceOf(view.Apply(p.position), half);
        SDL_Color c = ToSdl(Color::Lerp(startColor, endColor, t) * tint);
        if (fadeOnly) c = {255, 255, 255, c.a};
        ctx.renderer().BlendTinted(*SpriteAt(ctx, at.size, hue), at.x, at.y, c);
    }
    return true;
}

}  // namespace engine
