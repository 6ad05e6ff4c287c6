#include "game/platform/RegisterPlatform.h"

#include "engine/scene/Template.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/ShareComponent.h"

namespace vorbel {

void RegisterPlatformComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<NativeCallBack>("NativeCallBack");
    r.Register<ShareComponent>("ShareComponent")
        .Field("hashTag", &ShareComponent::hashTag)
        .Handler("ShareClicked", &ShareComponent::ShareClicked);
}

}  // namespace vorbel
