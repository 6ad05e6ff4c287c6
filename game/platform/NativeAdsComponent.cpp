/*
 * Ties one native ad placement to the dialog events. Start subscribes and asks for the ad, each
 * opening raises a count and removes it, and a closing lowers the count and may bring it back.
 * OnDestroy undoes the subscriptions and the placement.
 */
#include "game/platform/NativeAdsComponent.h"

#include "game/core/AppConstant.h"
#include "game/core/TTEventDispatcher.h"
#include "game/platform/AdsManager.h"

namespace vorbel {

void NativeAdsComponent::Start() {
    TTEventDispatcher& bus = TTEventDispatcher::Instance();
    bus.AddEventListener(AppConstant::DialogPoped,
                         TTListenerSelector(this, &NativeAdsComponent::OnDialogPoped));
    bus.AddEventListener(AppConstant::DialogClosed,
                         TTListenerSelector(this, &NativeAdsComponent::OnDialogClosed));
    listening_ = true;
    AdsManager::Instance().ShowNativeAd(kPlacement, 0, static_cast<float>(offsetY));
}

void NativeAdsComponent::OnDestroy() {
    // Without a Start there is nothing to undo, and clearing the flag makes a second call
    // harmless.
    if (!listening_) return;
    listening_ = false;
    // At teardown the singletons may already be gone, so each is used only if it still exists.
    if (TTEventDispatcher::HasInstance()) {
        TTEventDispatcher& bus = TTEventDispatcher::Instance();
        bus.RemoveEventListener(AppConstant::DialogPoped,
                                TTListenerSelector(this, &NativeAdsComponent::OnDialogPoped));
        bus.RemoveEventListener(AppConstant::DialogClosed,
                                TTListenerSelector(this, &NativeAdsComponent::OnDialogClosed));
    }
    if (AdsManager::HasInstance()) AdsManager::Instance().RemoveNativeAd(kPlacement);
}

void NativeAdsComponent::OnDialogPoped(TTEvent&) {
    ++popedCount;
    AdsManager::Instance().RemoveNativeAd(kPlacement);
}

void NativeAdsComponent::OnDialogClosed(TTEvent&) {
    --popedCount;
    // With two dialogs open, the first closing leaves 1 and asks for nothing; the second leaves 0.
    if (popedCount <= 0) AdsManager::Instance().ShowNativeAd(kPlacement, 0, static_cast<float>(offsetY));
}

}  // namespace vorbel
