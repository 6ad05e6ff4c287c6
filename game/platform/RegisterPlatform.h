#pragma once
// Registers the platform components for node templates ("NativeCallBack").
namespace vorbel {
void RegisterPlatformComponents();
}
