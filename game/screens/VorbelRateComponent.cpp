/*
 * Builds the rate dialog from its template and closes it from either button; only the rate button
 * opens the store and marks the player as rated.
 */
#include "game/screens/VorbelRateComponent.h"

#include "game/core/AppConstant.h"
#include "game/data/PlayerMan.h"
#include "game/platform/ShareManager.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

VorbelRateComponent* VorbelRateComponent::CreateAndPop() {
    auto* dialog = CreateFromTemplate<VorbelRateComponent>(kTemplate);
    // The caller gets null and nothing pops up.
    if (!dialog) return nullptr;
    dialog->Popup();
    return dialog;
}

void VorbelRateComponent::OnRateClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    ShareManager::Instance().OpenMarket(AppConstant::PackageName);
    // Recorded on the tap; nothing here waits for the store to report a rating.
    PlayerMan::Instance().SetRated();
    Close();
}

void VorbelRateComponent::OnCloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

}  // namespace vorbel
