#include "game/platform/RegisterPlatform.h"

#include "engine/scene/Template.h"
#include "game/platform/NativeCallBack.h"

namespace vorbel {

void RegisterPlatformComponents() {
    engine::ComponentRegistry::Get().Register<NativeCallBack>("NativeCallBack");
}

}  // namespace vorbel
