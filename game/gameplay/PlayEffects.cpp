/*
 * Spawns effects from templates at the ball, under the ball's parent and not the ball itself, so
 * that they can outlive it. A missing parent or template only drops the visuals.
 */
#include "game/gameplay/PlayEffects.h"

#include "engine/render/ParticleEffect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/core/ports/ProfilePort.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel::effects {

using engine::Node;

void ContactSparks(Node* ball, engine::Vec2 worldPos) {
    Node* parent = ball ? ball->parent() : nullptr;
    if (parent) {
        if (const engine::Template* t = engine::TemplateLibrary::Get().Load("Prefabs/Effect/Strike")) {
            if (Node* fx = t->Instantiate(parent)) {
                // The z comes from the ball, since the contact point is 2D.
                fx->SetPosition({worldPos.x, worldPos.y, ball->position().z});
                fx->SetLocalScale(1.0f);
                fx->SetAsLastSibling();
                if (auto* particles = fx->GetComponent<engine::ParticleEffect>())
                    particles->SetColor(Profile().SkinColor(ItemType::EGG_SKIN));
                engine::Tweens::DelayedCall(fx, 2.0f, [fx] { Node::Destroy(fx); });
            }
        }
    }
    // Outside the checks, so the knock is requested even with no ball or template.
    AudioPlayer::Instance().PlayEffectByKey("knock");
}

void DeathBurst(Node* ball) {
    if (!ball) return;
    if (Node* parent = ball->parent()) {
        if (const engine::Template* t = engine::TemplateLibrary::Get().Load("Prefabs/Effect/Death")) {
            if (Node* fx = t->Instantiate(parent)) {
                // Position and scale must be copied before the ball is destroyed below.
                fx->SetPosition(ball->position());
                fx->SetLocalScale(ball->localScale());
                fx->SetAsFirstSibling();
                if (auto* particles = fx->GetComponent<engine::ParticleEffect>())
                    particles->SetColor(Profile().SkinTailColor(ItemType::SKIN));
            }
        }
    }
    // Runs even if no effect was made; the caller's pointer mustn't be used afterwards.
    Node::Destroy(ball);
}

}  // namespace vorbel::effects
