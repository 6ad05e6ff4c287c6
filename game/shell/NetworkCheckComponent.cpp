/*
 * Opens the notice if its template can be built, else returns null; Update then polls the network
 * every frame.
 */
#include "game/shell/NetworkCheckComponent.h"

#include "game/shell/Utils.h"

namespace vorbel {

NetworkCheckComponent* NetworkCheckComponent::CreateAndPop() {
    auto* dialog = CreateFromTemplate<NetworkCheckComponent>(kTemplate);
    if (dialog) dialog->Popup();
    return dialog;
}

void NetworkCheckComponent::Update(float) {
    if (Utils::IsNetworkReachable()) Close();
}

}  // namespace vorbel
