/*
 * Offers two ways on after a lost try and runs the chosen action through CloseThen. Retry has its
 * own action, while continue, close and back share the other, so leaving the dialog by any of them
 * resumes editing.
 */
#include "game/editor/VorbelTryFailComponent.h"

namespace vorbel {

VorbelTryFailComponent* VorbelTryFailComponent::CreateAndPop(std::function<void()> retryAction,
                                                             std::function<void()> continueAction) {
    auto* dialog = CreateFromTemplate<VorbelTryFailComponent>(kTemplate);
    if (!dialog) return nullptr;
    // The actions are set before the dialog pops up, so its buttons have them from the start.
    dialog->InitWith(std::move(retryAction), std::move(continueAction));
    dialog->Popup();
    return dialog;
}

void VorbelTryFailComponent::InitWith(std::function<void()> retry, std::function<void()> resume) {
    retryAction = std::move(retry);
    continueAction = std::move(resume);
}

void VorbelTryFailComponent::RetryClicked() {
    CloseThen(std::move(retryAction));
}

void VorbelTryFailComponent::ContinueClicked() {
    CloseThen(std::move(continueAction));
}

void VorbelTryFailComponent::OnCloseClicked() {
    CloseThen(std::move(continueAction));
}

}  // namespace vorbel
