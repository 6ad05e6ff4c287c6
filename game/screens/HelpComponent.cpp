#include "game/screens/HelpComponent.h"

#include "engine/core/Engine.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Text.h"
#include "engine/render/Trail.h"
#include "engine/time/Tween.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/Utils.h"

namespace vorbel {

HelpComponent* HelpComponent::CreateAndPop(int /*index*/) {
    auto* dialog = CreateFromTemplate<HelpComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->Popup();
    return dialog;
}

void HelpComponent::Start() {
    if (Utils::IsNotchScreen()) {
        // Taller screens than 16:9 stretch the picture; thinner trails keep its look.
        const auto& cam = engine::Engine::Get().camera();
        float ratio =
            cam.screenWidth > 0 ? float(cam.screenHeight) / float(cam.screenWidth) / WIDE_RATIO : 1.0f;
        if (ratio > 0) {
            for (engine::Trail* t : {redTail, blueTail}) {
                if (!t) continue;
                t->startWidth /= ratio;
                t->endWidth /= ratio;
            }
        }
    }
    ShowGuideStep();
}

void HelpComponent::ShowGuideStep() {
    leftRotation = !leftRotation;
    bool first = leftRotation;  // true: left-down and right-up hands, "left_help"
    if (ndLeftDown) ndLeftDown->SetActive(first);
    if (ndRightUp) ndRightUp->SetActive(first);
    if (ndLeftUp) ndLeftUp->SetActive(!first);
    if (ndRightDown) ndRightDown->SetActive(!first);
    if (lblTips) lblTips->SetText(engine::Localization::Get().Text(first ? "left_help" : "right_help"));
    // Owned by the dialog's node, the timer goes with it when the dialog closes.
    engine::Tweens::DelayedCall(node(), GUIDE_STEP, [this] { ShowGuideStep(); });
}

void HelpComponent::Update(float dt) {
    if (!ndControl) return;
    float turn = TURN_SPEED * dt * (leftRotation ? 1.0f : -1.0f);  // positive is counter-clockwise
    ndControl->SetLocalRotation(ndControl->localRotation() + turn);
}

void HelpComponent::OnCloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

}  // namespace vorbel
