/*
 * Drives the social sign-in dialog and guarantees that its caller hears back once the dialog is
 * finished. A click sends one request to FacebookManager behind the loading cover. Success
 * finishes the dialog, while a failure keeps it open, and closing by hand finishes it with
 * whatever answer came last.
 */
#include "game/screens/FBLoginComponent.h"

#include "engine/render/Text.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/core/ports/HostPort.h"
#include "game/online/FacebookManager.h"
#include "game/online/LevelMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/Utils.h"

namespace vorbel {

FBLoginComponent* FBLoginComponent::CreateAndPop(CloseCallback callback) {
    auto* dialog = CreateFromTemplate<FBLoginComponent>(kTemplate);
    // When this returns null the callback is never run, so the caller has to go on by itself.
    if (!dialog) return nullptr;
    dialog->closeCallback = std::move(callback);
    dialog->ShowWhetherAvailable();
    dialog->Popup();
    return dialog;
}

void FBLoginComponent::ShowWhetherAvailable() {
    if (Host().HasSocialSignIn()) return;
    if (btnLogin) btnLogin->SetInteractable(false);
    if (lblLogin) lblLogin->SetText(kNoSocialSignIn);
    if (lblInfo) lblInfo->SetText(kNoSocialSignInInfo);
}

void FBLoginComponent::FBLoginClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (waiting_) return;
    waiting_ = true;
    Utils::Instance().ShowLoading();
    // The dialog may be closed before the answer arrives. The loading cover is removed in any
    // case, and the rest is skipped when the node is gone.
    engine::Ref<engine::Node> self(node());
    FacebookManager::Instance().FBLogin([self](const std::optional<FBLoginResponse>& answer) {
        Utils::Instance().HideLoading();
        auto* dialog = self ? self->GetComponent<FBLoginComponent>() : nullptr;
        if (!dialog) return;
        dialog->waiting_ = false;
        // A failed answer is kept as well, so closing afterwards hands that failure to the caller
        // instead of none.
        dialog->bindFbResponse = answer;
        if (answer && answer->success) {
            dialog->Finish();
            return;
        }
        // A failed answer leaves the dialog open for another try.
        NoticeComponent::CreateAndPopYes(LevelMan::kLoginFailed, nullptr);
    });
}

void FBLoginComponent::CloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Finish();
}

void FBLoginComponent::Finish() {
    // Taken out first: closing destroys this component.
    CloseCallback callback = std::move(closeCallback);
    closeCallback = nullptr;
    // Copied for the same reason as the callback: the member may not outlive Close.
    std::optional<FBLoginResponse> answer = bindFbResponse;
    Close();
    if (callback) callback(answer);
}

}  // namespace vorbel
