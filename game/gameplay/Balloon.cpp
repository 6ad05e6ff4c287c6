/*
 * Gives a balloon a random picture from the current skin and plays its pop. Start picks the
 * picture and listens for skin changes, each of which draws a new id. That id is kept because the
 * pop uses it to choose the trace left behind. The listener must be removed when the component
 * goes, or the dispatcher would call a dead object.
 */
#include "game/gameplay/Balloon.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/core/TTEventDispatcher.h"
#include "game/core/ports/ProfilePort.h"
#include "game/core/ports/ProgressionPort.h"
#include "game/data/Constant.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/Utils.h"

namespace vorbel {

using engine::Node;

void Balloon::Start() {
    TTEventDispatcher::Instance().AddEventListener(Constant::UpdateSkin,
                                                   TTListenerSelector(this, &Balloon::OnUpdateSkin));
    listening_ = true;
    ApplySkin();
    rb = node()->GetComponent<engine::Rigidbody2D>();
}

void Balloon::OnDestroy() {
    // The flag covers a component destroyed before Start, and the instance check avoids reaching
    // for a dispatcher that is already gone at shutdown.
    if (listening_ && TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance().RemoveEventListener(Constant::UpdateSkin,
                                                          TTListenerSelector(this, &Balloon::OnUpdateSkin));
    listening_ = false;
}

void Balloon::OnUpdateSkin(TTEvent&) {
    ApplySkin();
}

void Balloon::ApplySkin() {
    id = engine::Random::Global().Range(1, 16);
    if (!balloon) return;
    const int wall = Profile().CurrentSkinId(ItemType::WALL_SKIN);
    Utils::SetSpriteFrame(balloon->GetComponent<engine::Image>(), "BalloonUI",
                          "balloon_" + std::to_string(wall) + "_" + std::to_string(id));
}

// The value replaces the body's velocity outright and its z is dropped. The body is looked up here
// too, since a call may come before Start.
void Balloon::SetExtraForce(engine::Vec3 force) {
    hasExtraForce = true;
    if (!rb) rb = node()->GetComponent<engine::Rigidbody2D>();
    if (rb) rb->SetVelocity({force.x, force.y});
}

void Balloon::ShowBalloonAnim() {
    if (Progression().Run().editor) return;
    AudioPlayer::Instance().PlayEffectByKey("balloon_" +
                                            std::to_string(engine::Random::Global().Range(1, 5)));
    Node* parent = node()->parent();
    if (!parent) return;
    auto& lib = engine::TemplateLibrary::Get();
    // Effect and trace hang under the parent so that they outlive the balloon. The effect is
    // destroyed after two seconds, while nothing here removes the trace. As each is moved to the
    // front in turn, the trace ends up before the effect among the siblings.
    if (const engine::Template* fire = lib.Load("Prefabs/Effect/Fire")) {
        if (Node* fx = fire->Instantiate(parent)) {
            fx->SetPosition(node()->position());
            fx->SetLocalScale(node()->localScale());
            fx->SetAsFirstSibling();
            engine::Tweens::DelayedCall(fx, 2.0f, [fx] { Node::Destroy(fx); });
        }
    }
    if (const engine::Template* track = lib.Load("Prefabs/LevelItems/BalloonTrack")) {
        if (Node* mark = track->Instantiate(parent)) {
            mark->SetLocalPosition(node()->localPosition());
            mark->SetLocalScale(node()->localScale());
            mark->SetAsFirstSibling();
            Utils::SetSpriteFrame(mark->GetComponent<engine::Image>(), "BalloonUI",
                                  "trace_" + std::to_string(id));
        }
    }
}

}  // namespace vorbel
