/*
 * Opens the loading dialog and turns its spinner every frame; a failed build returns null and
 * opens nothing.
 */
#include "game/shell/LoadingComponent.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace vorbel {

LoadingComponent* LoadingComponent::CreateAndPop() {
    auto* loading = CreateFromTemplate<LoadingComponent>(kTemplate);
    if (loading) loading->Popup();
    return loading;
}

void LoadingComponent::Update(float) {
    if (!ndSpinner) return;
    // Unscaled time keeps the spinner turning when game time is slowed or stopped.
    float a = ndSpinner->localRotation() + spinSpeed * engine::Engine::Get().time().unscaledDeltaTime;
    ndSpinner->SetLocalRotation(std::fmod(a, 360.0f));
}

}  // namespace vorbel
