#include "game/platform/RegisterPlatform.h"

#include "engine/scene/Template.h"
#include "game/platform/NativeAdsComponent.h"
#include "game/platform/NativeCallBack.h"

namespace vorbel {

void RegisterPlatformComponents() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<NativeCallBack>("NativeCallBack");
    r.Register<NativeAdsComponent>("NativeAdsComponent").Field("offsetY", &NativeAdsComponent::offsetY);
}

}  // namespace vorbel
