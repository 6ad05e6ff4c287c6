#pragma once
// Simple CPU particles for sparks, pops, bursts and fireworks: a burst of particles (and
// optionally a steady stream) flying out of the node, falling under gravity, shrinking
// and fading from a start to an end colour. Particles live in world space, so they stay
// where they were thrown when the node moves. Sizes and speeds are in the node's layout
// units. Draws come from the effect's own seeded generator: the same seed, the same sparks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Graphic.h"
#include "engine/render/KeptPicture.h"

namespace engine {

struct Sprite;

class ParticleEffect : public Graphic {
public:
    ParticleEffect() : Graphic(GraphicKind::ParticleEffect) { raycastTarget = false; }

    int burstCount = 16;
    float rate = 0;      // particles per second after the burst, for `duration` seconds
    float duration = 0;  // with loop, the stream never ends
    bool loop = false;
    float lifetimeMin = 0.4f, lifetimeMax = 0.8f;
    float speedMin = 150, speedMax = 350;
    float angle = 90;    // direction of emission, degrees (90 = up)
    float spread = 360;  // width of the emission cone, degrees
    float radius = 0;    // particles start anywhere within this distance of the node
    float gravity = 0;   // downwards acceleration
    float drag = 0;      // fraction of speed lost per second
    float startSize = 14, endSize = 0;
    Color startColor = Color::White();
    Color endColor = {1, 1, 1, 0};
    // Particles start in this colour and fade out to transparent.
    void SetColor(Color c) {
        startColor = c;
        endColor = {c.r, c.g, c.b, 0};
    }
    bool playOnAwake = true;
    bool destroyWhenDone = false;  // one-shot effects remove their node when the last particle dies
    int seed = 1;
    std::string atlas = "UI";
    std::string sprite = "circle";

    void Play();
    // Stops emitting; living particles finish their flight.
    void Stop();
    void Clear();
    void Emit(int count);
    bool emitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vec2 position;  // world
        Vec2 velocity;  // world units per second
        float age = 0, life = 1;
        float scale = 1;  // world units per layout unit at emission
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void Start() override;
    void Update(float dt) override;
    // Drawing, in the SDL back end.
    void Draw(RenderContext& ctx);

private:
    // On a software canvas each particle is its sprite at a whole pixel size, kept once per
    // size and tinted as it is put on the canvas. False when they are drawn as a mesh.
    bool DrawOnCanvas(RenderContext& ctx, float pixelsPerWorld, Color tint);
    // The sprite at a size in pixels, its colours multiplied by `hue` (0xRRGGBB).
    const KeptPicture* SpriteAt(RenderContext& ctx, int size, std::uint32_t hue);

    Random rng_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool seeded_ = false;
    float streamTime_ = 0;
    float streamDebt_ = 0;
    const Sprite* sprite_ = nullptr;
    uint32_t spriteGeneration_ = 0;
    std::vector<std::unique_ptr<KeptPicture>> sized_;  // by size in pixels
    const Sprite* sizedSprite_ = nullptr;              // what sized_ shows
    std::uint32_t sizedHue_ = 0xffffff;                // in which colours
};

}  // namespace engine
