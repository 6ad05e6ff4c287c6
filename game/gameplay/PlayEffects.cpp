#include "game/gameplay/PlayEffects.h"

#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/gameplay/GameplayLinks.h"

namespace vorbel::effects {

using engine::Node;

void ContactSparks(Node* ball, engine::Vec2 worldPos) {
    GameplayLinks& links = Links();
    Node* parent = ball ? ball->parent() : nullptr;
    if (parent) {
        if (const engine::Template* t = engine::TemplateLibrary::Get().Load("Prefabs/Effect/Strike")) {
            if (Node* fx = t->Instantiate(parent)) {
                fx->SetPosition({worldPos.x, worldPos.y, ball->position().z});
                fx->SetLocalScale(1.0f);
                fx->SetAsLastSibling();
                links.SetParticleColor(fx, links.SkinColor(ItemType::EGG_SKIN));
                engine::Tweens::DelayedCall(fx, 2.0f, [fx] { Node::Destroy(fx); });
            }
        }
    }
    links.PlayEffect("knock");
}

void DeathBurst(Node* ball) {
    if (!ball) return;
    GameplayLinks& links = Links();
    if (Node* parent = ball->parent()) {
        if (const engine::Template* t = engine::TemplateLibrary::Get().Load("Prefabs/Effect/Death")) {
            if (Node* fx = t->Instantiate(parent)) {
                fx->SetPosition(ball->position());
                fx->SetLocalScale(ball->localScale());
                fx->SetAsFirstSibling();
                links.SetParticleColor(fx, links.SkinTailColor(ItemType::SKIN));
            }
        }
    }
    Node::Destroy(ball);
}

}  // namespace vorbel::effects
