/*
 * Offers one item and reports to the caller whether it was used. With stock, a click spends one;
 * without, a rewarded video stands in for it. Either way useItem is set and Close passes it on.
 * Failing to create the dialog, or its removal without Close, is answered with false, except
 * during the teardown cases in OnDestroy.
 */
#include "game/screens/VorbelItemComponent.h"

#include "engine/scene/Node.h"
#include "game/core/ports/AdsPort.h"
#include "game/data/PlayerMan.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

std::string VorbelItemComponent::TemplateFor(ItemType type) {
    if (type == ItemType::MAGNET) return "Prefabs/MagnetView";
    if (type == ItemType::SHIELD) return "Prefabs/ShieldView";
    // Every type other than magnet and shield shares this template, hints included.
    return "Prefabs/LocationView";
}

std::string VorbelItemComponent::VideoName(ItemType type) {
    switch (type) {
        case ItemType::HINT:
            return "use_hint";
        case ItemType::REMEMBER:
            return "use_memory";
        case ItemType::MAGNET:
            return "use_magnet";
        case ItemType::SHIELD:
            return "use_shield";
        default:
            return "item_none";
    }
}

VorbelItemComponent* VorbelItemComponent::CreateAndPop(ItemType type,
                                                       std::function<void(bool used)> callback) {
    auto* dialog = CreateFromTemplate<VorbelItemComponent>(TemplateFor(type));
    if (!dialog) {
        // The caller waits for an answer (a restart reloads only then): give it one.
        if (callback) callback(false);
        return nullptr;
    }
    dialog->InitWith(type, std::move(callback));
    dialog->Popup();
    return dialog;
}

void VorbelItemComponent::InitWith(ItemType type, std::function<void(bool used)> callback) {
    itemType = type;
    closeCallback = std::move(callback);
    // This only picks which button shows; OnUseClicked reads the stock again, so a change in
    // between is respected.
    const bool inStock = PlayerMan::Instance().GetItemCount(type) > 0;
    if (ndWatchAds) ndWatchAds->SetActive(!inStock);
    if (ndNormal) ndNormal->SetActive(inStock);
}

void VorbelItemComponent::OnUseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    PlayerMan& pm = PlayerMan::Instance();
    if (pm.GetItemCount(itemType) > 0) {
        pm.UseItem(itemType);
        // Must come before Close, which reads it to build the answer.
        useItem = true;
        Close();
        return;
    }
    // The video pays for this one use; the stock is not touched.
    engine::Ref<engine::Node> self(node());
    Ads().ShowRewardVideo(VideoName(itemType), [this, self](bool watched) {
        if (!watched || !self) return;
        useItem = true;
        Close();
    });
}

void VorbelItemComponent::CloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

void VorbelItemComponent::Close() {
    std::function<void(bool)> callback = std::move(closeCallback);
    // Copied out first, because the dialog may no longer exist once Dialog::Close returns.
    const bool used = useItem;
    Dialog::Close();
    if (callback) callback(used);
}

// Covers a dialog removed without Close while its caller still waits. If any ancestor is being
// destroyed too, a larger part of the scene is going away, and the callback is left unrun rather
// than started in the middle of that. A node without a parent is treated the same way.
void VorbelItemComponent::OnDestroy() {
    if (!closeCallback) return;
    for (engine::Node* n = node()->parent(); n; n = n->parent())
        if (n->destroying()) return;
    if (!node()->parent()) return;
    std::function<void(bool)> callback = std::move(closeCallback);
    callback(false);
}

}  // namespace vorbel
