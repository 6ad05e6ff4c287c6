#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
constexpr int kMaxParticles = 2000;  // a hostile template cannot make a frame take forever
}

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

}  // namespace engine
