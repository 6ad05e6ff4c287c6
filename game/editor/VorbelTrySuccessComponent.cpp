/*
 * Ends a won try with a dialog that either offers the upload or explains why the play time rules
 * it out. CreateAndPop fills the dialog before it pops up; the level content and the continue
 * action then wait in members until a button uses them.
 */
#include "game/editor/VorbelTrySuccessComponent.h"

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "game/editor/LevelUpload.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

VorbelTrySuccessComponent* VorbelTrySuccessComponent::CreateAndPop(const std::string& result, float time,
                                                                   std::function<void()> continueAction) {
    auto* dialog = CreateFromTemplate<VorbelTrySuccessComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(result, time, std::move(continueAction));
    dialog->Popup();
    return dialog;
}

void VorbelTrySuccessComponent::InitWith(const std::string& result, float time,
                                         std::function<void()> action) {
    continueAction = std::move(action);
    data = result;
    if (ndUpload) ndUpload->SetActive(false);
    if (ndNotUpload) ndNotUpload->SetActive(false);
    // Both limits count as plausible: 3 and 200 leave tip null and lead to the upload panel, while
    // 2.99 gets kTooShort and 200.01 gets kTooLong.
    const char* tip = time < kMinUploadSeconds ? kTooShort : (time > kMaxUploadSeconds ? kTooLong : nullptr);
    if (tip) {
        if (ndNotUpload) ndNotUpload->SetActive(true);
        if (lblTips) lblTips->SetText(tip);
    } else if (ndUpload) {
        ndUpload->SetActive(true);
    }
}

void VorbelTrySuccessComponent::UploadClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    TryUploadLevel(data);
}

void VorbelTrySuccessComponent::ContinueClicked() {
    CloseThen(std::move(continueAction));
}

void VorbelTrySuccessComponent::OnCloseClicked() {
    CloseThen(std::move(continueAction));
}

}  // namespace vorbel
