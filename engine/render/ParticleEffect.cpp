/*
 * Draws the living particles of an effect. The sprite pointer is looked up again whenever the
 * atlas library's generation changes, then the particles are offered to DrawOnCanvas. Only if that
 * declines does each visible one become a square of two triangles, all submitted together with one
 * texture.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"

namespace engine {

void ParticleEffect::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    uint32_t gen = AtlasLibrary::Get().generation();
    if (spriteGeneration_ != gen) {
        spriteGeneration_ = gen;
        sprite_ = sprite.empty() ? nullptr : AtlasLibrary::Get().FindSprite(atlas, sprite);
    }
    Vec2 uvTL{0, 0}, uvBR{1, 1};
    if (sprite_ && sprite_->atlas->width() > 0) {
        float aw = static_cast<float>(sprite_->atlas->width()),
              ah = static_cast<float>(sprite_->atlas->height());
        uvTL = {sprite_->x / aw, sprite_->y / ah};
        uvBR = {(sprite_->x + sprite_->w) / aw, (sprite_->y + sprite_->h) / ah};
    }
    const Affine& view = ctx.worldToOutput();
    // The root of the determinant's size is the mean scale, so a rotated or mirrored view still
    // gives a positive size: scales of 2 and -8 give sqrt(16) = 4.
    float pixelsPerWorld = std::sqrt(std::fabs(view.a * view.d - view.b * view.c));
    Color tint = color * ctx.tint();
    // Needs the lookup above, since it reads sprite_; true means the particles are already drawn.
    if (DrawOnCanvas(ctx, pixelsPerWorld, tint)) return;
    for (const Particle& p : particles_) {
        float t = p.age / p.life;
        float half = 0.5f * Lerp(startSize, endSize, t) * p.scale * pixelsPerWorld;
        if (half <= 0.05f) continue;
        Color c = Color::Lerp(startColor, endColor, t) * tint;
        Vec2 o = view.Apply(p.position);
        int tl = ctx.AddVertexOutput({o.x - half, o.y - half}, c, uvTL);
        int tr = ctx.AddVertexOutput({o.x + half, o.y - half}, c, {uvBR.x, uvTL.y});
        int br = ctx.AddVertexOutput({o.x + half, o.y + half}, c, uvBR);
        int bl = ctx.AddVertexOutput({o.x - half, o.y + half}, c, {uvTL.x, uvBR.y});
        ctx.AddTriangle(tl, tr, br);
        ctx.AddTriangle(tl, br, bl);
    }
    ctx.Submit(sprite_ ? ctx.AtlasTexture(sprite_->atlas) : nullptr);
}

}  // namespace engine
