/*
 * Fills a reward dialog from one of two templates, pops it up and reports the outcome through
 * endAction at most once. The buttons, the back key and a finished video all end in Close, which
 * takes the callback out before the dialog goes. OnDestroy answers for a dialog removed without
 * Close. The plain form has no step that sets watched, so unless other code sets it, its callback
 * receives false.
 */
#include "game/screens/GetItemComponent.h"

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "game/core/ports/AdsPort.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/Utils.h"

namespace vorbel {

GetItemComponent* GetItemComponent::CreateAndPop(const SpriteRef& sprite, const std::string& count,
                                                 EndAction endAction, float spriteScale) {
    auto* dialog = CreateFromTemplate<GetItemComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(sprite, count, std::move(endAction), spriteScale, "get_items");
    dialog->Popup();
    return dialog;
}

GetItemComponent* GetItemComponent::CreateAndPopWatchAds(const SpriteRef& sprite, const std::string& desc,
                                                         const std::string& buttonDesc, float spriteScale,
                                                         const std::string& rewardName, EndAction endAction,
                                                         const std::string& audioName) {
    auto* dialog = CreateFromTemplate<GetItemComponent>(kWatchAdsTemplate);
    if (!dialog) return nullptr;
    dialog->rewardName = rewardName;
    if (dialog->buttonText) dialog->buttonText->SetText(buttonDesc);
    dialog->InitWith(sprite, desc, std::move(endAction), spriteScale, audioName);
    dialog->Popup();
    return dialog;
}

void GetItemComponent::InitWith(const SpriteRef& sprite, const std::string& count, EndAction action,
                                float spriteScale, const std::string& audioName) {
    endAction = std::move(action);
    if (itemCount) itemCount->SetText(count);
    if (itemImage) {
        // Drawn into the template's icon box, aspect kept: the art comes in several sizes
        // (64 to 128 pixels) and each reads as large in the dialog.
        Utils::SetSpriteFrame(itemImage, sprite.atlas, sprite.name);
        itemImage->preserveAspect = true;
        itemImage->node()->SetLocalScale({spriteScale, spriteScale, 1});
    }
    AudioPlayer::Instance().PlayEffectByKey(audioName);
}

void GetItemComponent::OkClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

void GetItemComponent::CloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

void GetItemComponent::OnWatchAdsClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Once a video has been watched, a further tap only closes, so one dialog never asks for a
    // second video.
    if (watched) {
        Close();
        return;
    }
    engine::Ref<engine::Node> self(node());
    // The answer can arrive after the dialog has gone, so self is tested before any member is
    // touched. A failed or skipped video leaves the dialog open for another try.
    Ads().ShowRewardVideo(rewardName, [this, self](bool ok) {
        if (!ok || !self) return;
        watched = true;
        Close();
    });
}

void GetItemComponent::Close() {
    // Emptied before Dialog::Close, so that OnDestroy finds no callback and cannot answer a second
    // time. The result is copied too, because the members may be gone when the action runs.
    EndAction action = std::move(endAction);
    endAction = nullptr;
    const bool result = watched;
    Dialog::Close();
    if (action) action(result);
}

void GetItemComponent::OnDestroy() {
    // A missing parent or an ancestor being destroyed means more than this dialog is going, and
    // the callback is then dropped.
    if (!endAction || !node()->parent()) return;
    for (engine::Node* n = node()->parent(); n; n = n->parent())
        if (n->destroying()) return;
    EndAction action = std::move(endAction);
    endAction = nullptr;
    action(watched);
}

}  // namespace vorbel
