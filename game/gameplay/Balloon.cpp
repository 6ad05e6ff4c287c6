#include "game/gameplay/Balloon.h"
#include "game/progression/GameMan.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/core/TTEventDispatcher.h"
#include "game/gameplay/GameplayLinks.h"

namespace vorbel {

using engine::Node;

void Balloon::Start() {
    TTEventDispatcher::Instance().AddEventListener("UpdateSkin",
                                                   TTListenerSelector(this, &Balloon::OnUpdateSkin));
    listening_ = true;
    ApplySkin();
    rb = node()->GetComponent<engine::Rigidbody2D>();
}

void Balloon::OnDestroy() {
    if (listening_ && TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance().RemoveEventListener("UpdateSkin",
                                                          TTListenerSelector(this, &Balloon::OnUpdateSkin));
    listening_ = false;
}

void Balloon::OnUpdateSkin(TTEvent&) {
    ApplySkin();
}

void Balloon::ApplySkin() {
    id = engine::Random::Global().Range(1, 16);
    if (!balloon) return;
    int wall = Links().CurrentSkinId(ItemType::WALL_SKIN);
    Links().SetSpriteFrame(balloon, "BalloonUI",
                           "balloon_" + std::to_string(wall) + "_" + std::to_string(id));
}

void Balloon::SetExtraForce(engine::Vec3 force) {
    hasExtraForce = true;
    if (!rb) rb = node()->GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetVelocity({force.x, force.y});
}

void Balloon::ShowBalloonAnim() {
    GameplayLinks& links = Links();
    if (GameMan::Instance().editor) return;
    links.PlayEffect("balloon_" + std::to_string(engine::Random::Global().Range(1, 5)));
    Node* parent = node()->parent();
    if (!parent) return;
    auto& lib = engine::TemplateLibrary::Get();
    if (const engine::Template* fire = lib.Load("Prefabs/Effect/Fire")) {
        if (Node* fx = fire->Instantiate(parent)) {
            fx->SetPosition(node()->position());
            fx->SetLocalScale(node()->localScale());
            fx->SetAsFirstSibling();
            links.SetParticleMaterial(fx, "3DModels/Broken" + std::to_string(id));
            engine::Tweens::DelayedCall(fx, 2.0f, [fx] { Node::Destroy(fx); });
        }
    }
    if (const engine::Template* track = lib.Load("Prefabs/LevelItems/BalloonTrack")) {
        if (Node* mark = track->Instantiate(parent)) {
            mark->SetLocalPosition(node()->localPosition());
            mark->SetLocalScale(node()->localScale());
            mark->SetAsFirstSibling();
            links.SetSpriteFrame(mark, "BalloonUI", "trace_" + std::to_string(id));
        }
    }
}

}  // namespace vorbel
