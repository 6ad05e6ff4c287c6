/*
 * Offers one skin and makes sure the caller's flow continues afterwards. A watched video claims
 * the skin, shows the reward and then closes; the close button goes straight to Close. Both paths
 * end in Close, the one place that runs closeCallback.
 */
#include "game/screens/VorbelFreeSkinComponent.h"

#include <string>

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/core/ports/DialogPort.h"
#include "game/progression/StoreMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/Utils.h"

namespace vorbel {

VorbelFreeSkinComponent* VorbelFreeSkinComponent::CreateAndPop(const SkinConfig& config,
                                                               std::function<void()> callback) {
    auto* dialog = CreateFromTemplate<VorbelFreeSkinComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(config, std::move(callback));
    dialog->Popup();
    return dialog;
}

void VorbelFreeSkinComponent::InitWith(const SkinConfig& config, std::function<void()> callback) {
    skinConfig = config;
    closeCallback = std::move(callback);
    if (skinImage) Utils::SetSpriteFrame(skinImage, "SkinsUI", "skin_" + std::to_string(config.id));
}

void VorbelFreeSkinComponent::OnClaimClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    engine::Ref<engine::Node> self(node());
    StoreMan::Instance().CheckAndShowRewardVideo("free_claim_skin", [this, self](bool watched) {
        if (!watched || !self) return;
        // The skin is claimed before the reward is shown, so the claim doesn't depend on that
        // popup.
        StoreMan::Instance().ClaimSkin(skinConfig, ItemType::SKIN);
        // When ShowReward returns false the offer closes at once instead of waiting for the
        // popup's callback.
        if (!Dialogs().ShowReward("SkinsUI", skinConfig.image, "+1", [this, self] {
                if (self) Close();
            }))
            Close();
    });
}

void VorbelFreeSkinComponent::CloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

void VorbelFreeSkinComponent::Close() {
    std::function<void()> callback = std::move(closeCallback);
    // A moved-from std::function has no specified value, so it is emptied explicitly and a second
    // Close has nothing to run.
    closeCallback = nullptr;
    Dialog::Close();
    if (callback) callback();
}

}  // namespace vorbel
