#pragma once
// Registers the shell's components for node templates: "NoticeComponent",
// "LoadingComponent", "NetworkCheckComponent", "NumberAnimation".
namespace vorbel {
void RegisterShellComponents();
}
