/*
 * Makes the platform components known to the template registry by name, together with the fields a
 * template may set and the handlers it may call. Templates that use these names depend on this
 * having run first.
 */
#include "game/platform/RegisterPlatform.h"

#include "engine/render/AnimatedImage.h"
#include "engine/render/Image.h"
#include "engine/scene/Template.h"
#include "game/platform/CrossProm.h"
#include "game/platform/ImportComponent.h"
#include "game/platform/NativeAdsComponent.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/ShareComponent.h"

namespace vorbel {

void RegisterPlatformComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    // The strings are separate from the C++ identifiers: renaming a class or member leaves them
    // unchanged, and changing a string breaks the templates that use it.
    registry.Register<NativeCallBack>("NativeCallBack");
    registry.Register<CrossProm>("CrossProm")
        .Field("animImage", &CrossProm::animImage)
        .Handler("OnAdsClicked", &CrossProm::OnAdsClicked);
    registry.Register<ImportComponent>("ImportComponent")
        .Field("icon", &ImportComponent::icon)
        .Handler("ClickIcon", &ImportComponent::ClickIcon);
    registry.Register<PlayerOtherComponent>("PlayerOtherComponent")
        .Field("excludeAppName", &PlayerOtherComponent::excludeAppName)
        .Handler("PlayOtherClicked", &PlayerOtherComponent::PlayOtherClicked);
    registry.Register<ShareComponent>("ShareComponent")
        .Field("hashTag", &ShareComponent::hashTag)
        .Handler("ShareClicked", &ShareComponent::ShareClicked);
    // No handler here, since this component follows its lifecycle and the dialog events.
    registry.Register<NativeAdsComponent>("NativeAdsComponent")
        .Field("offsetY", &NativeAdsComponent::offsetY);
}

}  // namespace vorbel
