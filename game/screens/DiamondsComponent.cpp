/*
 * Keeps a label in step with the diamond balance. Start writes the current value and then
 * subscribes to UpdateDiamonds; each event carries the new balance and the change, from which the
 * counting animation is started. OnDestroy ends the subscription.
 */
#include "game/screens/DiamondsComponent.h"

#include <string>

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "game/core/TTEventDispatcher.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/NumberAnimation.h"

namespace vorbel {

namespace {
// Reuses the animation on the label's node or adds one with empty texts, so repeated calls never
// stack a second one.
NumberAnimation* Counter(engine::Text* label) {
    if (!label) return nullptr;
    if (auto* anim = label->node()->GetComponent<NumberAnimation>()) return anim;
    auto* anim = label->node()->AddComponent<NumberAnimation>();
    anim->Init("", "");
    return anim;
}
}  // namespace

void DiamondsComponent::Start() {
    Counter(lblDiamond);
    // The first value is written directly, without counting up from zero.
    if (lblDiamond) lblDiamond->SetText(std::to_string(PlayerMan::Instance().GetDiamonds()));
    TTEventDispatcher::Instance().AddEventListener(
        Constant::UpdateDiamonds, TTListenerSelector(this, &DiamondsComponent::OnUpdateDiamonds));
    listening_ = true;
}

void DiamondsComponent::OnDestroy() {
    if (listening_ && TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance().RemoveEventListener(
            Constant::UpdateDiamonds, TTListenerSelector(this, &DiamondsComponent::OnUpdateDiamonds));
    listening_ = false;
}

void DiamondsComponent::OnUpdateDiamonds(TTEvent& e) {
    // An event with missing or other data yields null here and leaves the label as it is.
    const auto* update = dynamic_cast<const DiamondsUpdate*>(e.data);
    if (!update) return;
    // The start value is worked back from the change: a balance of 120 with a delta of 20 counts
    // from 100 to 120, and 70 with -30 counts from 100 down to 70.
    if (NumberAnimation* anim = Counter(lblDiamond))
        anim->PlayNumAnim(update->diamonds - update->delta, update->diamonds);
}

void DiamondsComponent::OnDiamondsClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
}

}  // namespace vorbel
