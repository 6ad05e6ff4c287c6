/*
 * Every handler plays the button sound and then makes at most one further call. The two service
 * requests are sent with fixed arguments, and nothing they return is read here.
 */
#include "game/screens/ApiDebugComponent.h"

#include "game/online/HttpMan.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

ApiDebugComponent* ApiDebugComponent::CreateAndPop() {
    auto* dialog = CreateFromTemplate<ApiDebugComponent>(kTemplate);
    // Null means the template gave no dialog, so a caller must check the result before using it.
    if (!dialog) return nullptr;
    dialog->Popup();
    return dialog;
}

void ApiDebugComponent::OnLoginClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    HttpMan::Instance().Login("", nullptr);
}

void ApiDebugComponent::OnUploadClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    HttpMan::Instance().UploadLevel("test_content", nullptr);
}

void ApiDebugComponent::OnFetchClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
}

void ApiDebugComponent::OnCloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

}  // namespace vorbel
