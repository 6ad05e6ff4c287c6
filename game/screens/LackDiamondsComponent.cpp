/*
 * Earns the player the reward of one video, with PlayerMan holding the diamonds as owed while the
 * reward dialog is up. OkClicked hands control to two callbacks in turn, the video's result and
 * the reward dialog's end, and each tests a node reference because this dialog may have gone by
 * then. The close button and a paid reward both end in Close, which hands endAction back.
 */
#include "game/screens/LackDiamondsComponent.h"

#include <string>

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "game/core/ports/AdsPort.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/screens/GetItemComponent.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"

namespace vorbel {

LackDiamondsComponent* LackDiamondsComponent::CreateAndPop(std::function<void()> action) {
    auto* dialog = CreateFromTemplate<LackDiamondsComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(std::move(action));
    dialog->Popup();
    return dialog;
}

void LackDiamondsComponent::InitWith(std::function<void()> action) {
    endAction = std::move(action);
    Ads().ShowBannerAd("bottom");
    // OnDestroy removes the banner only when this is set.
    bannerShown_ = true;
    AudioPlayer::Instance().PlayEffectByKey("warning");
    if (diamondText) diamondText->SetText("+" + std::to_string(Constant::WatchAdsDiamonds));
}

void LackDiamondsComponent::OkClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    engine::Ref<engine::Node> self(node());
    Ads().ShowRewardVideo("lack_diamonds", [this, self](bool watched) {
        if (!watched || !self) return;
        const std::string amount = "+" + std::to_string(Constant::WatchAdsDiamonds);
        // pay later settles this same type and amount.
        PlayerMan::Instance().OweReward(ItemType::DIAMOND, Constant::WatchAdsDiamonds);  // until it lands
        auto pay = [this, self](bool) {
            // Paying comes before the test of self, so the diamonds arrive even if this dialog has
            // gone.
            PlayerMan::Instance().PayReward(ItemType::DIAMOND, Constant::WatchAdsDiamonds);
            if (self) Close();
        };
        // With no reward dialog nothing would call pay, so it runs here directly.
        if (!GetItemComponent::CreateAndPop(SpriteRef{"UI", "diamond_2"}, amount, pay)) pay(false);
    });
}

void LackDiamondsComponent::CloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

void LackDiamondsComponent::Close() {
    // Emptied before the call, so a nested Close cannot run the action twice.
    std::function<void()> action = std::move(endAction);
    endAction = nullptr;
    // The action may close every dialog on its way out; close by node only if still open.
    engine::Ref<engine::Node> self(node());
    if (action) action();
    if (self) DialogManager::Instance().Close(self.get());
}

void LackDiamondsComponent::OnDestroy() {
    if (bannerShown_) Ads().RemoveBannerAd("bottom");
    bannerShown_ = false;
}

}  // namespace vorbel
