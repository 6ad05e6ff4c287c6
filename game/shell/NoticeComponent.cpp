/*
 * Shows a message dialog in a one-button or a two-button form, both built from the same template.
 * The static creators build the dialog, fill in its texts and callbacks, and only then put it on
 * the dialog stack. Which button group is active afterwards records the form, and the back key
 * reads it from there.
 */
#include "game/shell/NoticeComponent.h"

#include "engine/i18n/Localization.h"
#include "engine/render/Text.h"

namespace vorbel {

namespace {
void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
}  // namespace

NoticeComponent* NoticeComponent::CreateAndPopYes(const std::string& info, std::function<void()> okAction) {
    return CreateAndPopYes(info, std::move(okAction), engine::Localization::Get().Text("ok_title"));
}

NoticeComponent* NoticeComponent::CreateAndPopYes(const std::string& info, std::function<void()> okAction,
                                                  const std::string& button) {
    auto* notice = CreateFromTemplate<NoticeComponent>(kTemplate);
    // The caller gets null too, and okAction is dropped without being run.
    if (!notice) return nullptr;
    notice->InitWithYes(info, std::move(okAction), button);
    notice->Popup();
    return notice;
}

NoticeComponent* NoticeComponent::CreateAndPopYesNo(const std::string& info, const std::string& yesInfo,
                                                    const std::string& cancelInfo,
                                                    std::function<void()> okAction,
                                                    std::function<void()> noAction) {
    auto* notice = CreateFromTemplate<NoticeComponent>(kTemplate);
    if (!notice) return nullptr;
    notice->InitWithYesNo(info, yesInfo, cancelInfo, std::move(okAction), std::move(noAction));
    notice->Popup();
    return notice;
}

void NoticeComponent::InitWithYes(const std::string& info, std::function<void()> okAction,
                                  const std::string& button) {
    // Both groups are set explicitly, so the form doesn't depend on which one the template leaves
    // active.
    if (ndTwoButtons) ndTwoButtons->SetActive(false);
    if (ndOneButton) ndOneButton->SetActive(true);
    SetLabel(lblInfo, info);
    SetLabel(lblOk, button);
    okCallback = std::move(okAction);
}

void NoticeComponent::InitWithYesNo(const std::string& info, const std::string& yesInfo,
                                    const std::string& cancelInfo, std::function<void()> okAction,
                                    std::function<void()> noAction) {
    if (ndOneButton) ndOneButton->SetActive(false);
    if (ndTwoButtons) ndTwoButtons->SetActive(true);
    SetLabel(lblInfo, info);
    SetLabel(lblYes, yesInfo);
    SetLabel(lblNo, cancelInfo);
    okCallback = std::move(okAction);
    noCallback = std::move(noAction);
    // With the close button hidden, the player has to pick one of the two answers; the back key
    // counts as the second.
    if (btnClose) btnClose->SetActive(false);
}

void NoticeComponent::OnBack() {
    // After InitWithYesNo this is true and back cancels; after InitWithYes, or without a
    // two-button group, back acts as OK.
    if (ndTwoButtons && ndTwoButtons->activeSelf())
        CancelClicked();
    else
        OkClicked();
}

}  // namespace vorbel
