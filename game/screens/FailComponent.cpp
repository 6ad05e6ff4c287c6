/*
 * Offers two exits that both go through CloseThen with a follow-up action, while the banner is
 * tied to the dialog's lifetime: InitWith shows it and OnDestroy removes it.
 */
#include "game/screens/FailComponent.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/core/ports/AdsPort.h"

namespace vorbel {

FailComponent* FailComponent::CreateAndPop(std::function<void()> reviveCallback) {
    auto* dialog = CreateFromTemplate<FailComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(std::move(reviveCallback));
    dialog->Popup();
    return dialog;
}

void FailComponent::InitWith(std::function<void()> callback) {
    reviveCallback = std::move(callback);
    Ads().ShowBannerAd("bottom");
    bannerShown_ = true;
}

void FailComponent::RestartClicked() {
    CloseThen(std::move(reviveCallback));
}

void FailComponent::HomeClicked() {
    // The action captures nothing, so it does not rely on the dialog still being there.
    CloseThen([] { engine::Engine::Get().scenes().LoadScene(kHomeScene); });
}

void FailComponent::OnDestroy() {
    // Removing it here covers every way of closing; the flag skips a dialog that was never
    // initialised.
    if (bannerShown_) Ads().RemoveBannerAd("bottom");
    bannerShown_ = false;
}

}  // namespace vorbel
