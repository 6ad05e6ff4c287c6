#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr int kMaxParticles = 2000;  // a hostile template cannot make a frame take forever
constexpr int kMaxKeptSize = 64;     // larger particles are drawn as a mesh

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

void ParticleEffect::Start() {
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    // Seeded at the first play, once code or the template has set the seed.
    if (!seeded_) rng_.Seed(static_cast<uint64_t>(seed));
    seeded_ = true;
    emitting_ = true;
    streamTime_ = 0;
    streamDebt_ = 0;
    Emit(burstCount);
    if (rate <= 0 || (duration <= 0 && !loop)) emitting_ = false;
}

void ParticleEffect::Stop() {
    emitting_ = false;
}

void ParticleEffect::Clear() {
    particles_.clear();
}

void ParticleEffect::Emit(int count) {
    count = std::clamp(count, 0, kMaxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    const Affine& m = node()->LocalToWorld();
    float k = m.Scale().y;
    Vec2 origin{m.tx, m.ty};
    float worldAngle = angle + m.RotationDeg();
    for (int i = 0; i < count; ++i) {
        Particle p;
        float a = (worldAngle + rng_.Range(-0.5f, 0.5f) * spread) * kDeg2Rad;
        float speed = rng_.Range(speedMin, speedMax);
        Vec2 dir{std::cos(a), std::sin(a)};
        p.position = origin + dir * (radius > 0 ? rng_.Range(0.0f, radius) * k : 0.0f);
        p.velocity = dir * (speed * k);
        p.life = std::max(0.01f, rng_.Range(lifetimeMin, lifetimeMax));
        p.scale = k;
        particles_.push_back(p);
    }
}

void ParticleEffect::Update(float dt) {
    if (emitting_) {
        streamTime_ += dt;
        streamDebt_ += rate * dt;
        int n = static_cast<int>(streamDebt_);
        streamDebt_ -= static_cast<float>(n);
        Emit(n);
        if (!loop && streamTime_ >= duration) emitting_ = false;
    }
    float keep = std::max(0.0f, 1.0f - drag * dt);
    size_t w = 0;
    for (size_t r = 0; r < particles_.size(); ++r) {
        Particle p = particles_[r];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity.y -= gravity * p.scale * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        particles_[w++] = p;
    }
    particles_.resize(w);
    if (destroyWhenDone && !IsAlive()) Node::Destroy(node());
}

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
    float pixelsPerWorld = std::sqrt(std::fabs(view.a * view.d - view.b * view.c));
    Color tint = color * ctx.tint();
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
