/*
 * Drives the choices offered after a lost attempt. InitWith stores the caller's callbacks, picks
 * one skip button and starts a timer that leads to OfferItem. Both skip paths close the dialog and
 * then call GameMan::SkipLevel, while the hint button and an accepted item offer meet in
 * CloseWithItem. Answers from the video and the offer arrive later, so each checks a reference to
 * the node before touching the dialog.
 */
#include "game/screens/VorbelFailComponent.h"

#include <string>

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/time/Tween.h"
#include "game/core/ports/AdsPort.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/progression/GameMan.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

VorbelFailComponent* VorbelFailComponent::CreateAndPop(int levelId, bool hasThorn,
                                                       std::function<void()> restart,
                                                       std::function<void(ItemType)> itemCallback) {
    auto* dialog = CreateFromTemplate<VorbelFailComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(levelId, hasThorn, std::move(restart), std::move(itemCallback));
    dialog->Popup();
    return dialog;
}

void VorbelFailComponent::InitWith(int levelId, bool hasThorn, std::function<void()> restart,
                                   std::function<void(ItemType)> callback) {
    restartCallback = std::move(restart);
    itemCallback = std::move(callback);
    if (lblSkipDiamonds) lblSkipDiamonds->SetText(std::to_string(Constant::SkipDiamonds));
    // Video readiness is read once, here, and exactly one skip button is switched on; a video that
    // becomes ready later does not swap them.
    const bool video = Ads().RewardVideoReady();
    if (ndSkipWatchAds) ndSkipWatchAds->SetActive(video);
    if (ndSkipDiamonds) ndSkipDiamonds->SetActive(!video);
    Ads().ShowBannerAd("top");
    // Lets OnDestroy tell a dialog that placed the banner from one destroyed before InitWith ran.
    bannerShown_ = true;
    // The delay belongs to this dialog's node: closing the dialog first cancels the offer.
    engine::Tweens::DelayedCall(node(), kItemOfferDelay,
                                [this, levelId, hasThorn] { OfferItem(levelId, hasThorn); });
}

void VorbelFailComponent::OfferItem(int levelId, bool hasThorn) {
    GameMan& gm = GameMan::Instance();
    gm.ShowNotification();
    // The offer may be answered after this dialog is gone, so the callback tests self before it
    // uses this.
    engine::Ref<engine::Node> self(node());
    gm.ShowItemPop(levelId, gm.IsChallenge(), hasThorn, [this, self](bool used, ItemType item) {
        if (used && self) CloseWithItem(item);
    });
}

void VorbelFailComponent::CloseWithItem(ItemType item) {
    std::function<void(ItemType)> callback = std::move(itemCallback);
    Close();
    if (callback) callback(item);
}

void VorbelFailComponent::OnSkipClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    engine::Ref<engine::Node> self(node());
    Ads().ShowRewardVideo("skip", [this, self](bool watched) {
        if (!watched || !self) return;
        Close();
        GameMan::Instance().SkipLevel();
    });
}

void VorbelFailComponent::OnSkipDiamondsClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    PlayerMan& pm = PlayerMan::Instance();
    // With too few diamonds the tap only makes its sound, and the dialog stays open for another
    // choice.
    if (pm.GetDiamonds() < Constant::SkipDiamonds) return;
    pm.AddDiamonds(-Constant::SkipDiamonds, "skip_diamonds", "skip_diamonds", 0, true);
    Close();
    GameMan::Instance().SkipLevel();
}

void VorbelFailComponent::OnHintClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    PlayerMan& pm = PlayerMan::Instance();
    // A hint leaves the stock before the caller is told of it; with none in stock nothing is used
    // and the dialog stays.
    if (pm.GetItemCount(ItemType::HINT) <= 0) return;
    pm.UseItem(ItemType::HINT);
    CloseWithItem(ItemType::HINT);
}

void VorbelFailComponent::OnRestartClicked() {
    CloseThen(std::move(restartCallback));
}

void VorbelFailComponent::OnCloseClicked() {
    // Neither stored callback is handed on, so the caller hears of no restart and no item.
    CloseThen(nullptr);
}

void VorbelFailComponent::OnDestroy() {
    if (bannerShown_) Ads().RemoveBannerAd("top");
    bannerShown_ = false;
}

}  // namespace vorbel
