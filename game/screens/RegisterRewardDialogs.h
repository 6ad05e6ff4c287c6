#pragma once
namespace vorbel {
// Registers the reward dialogs, the diamond counter and the fail and revive dialogs for
// node templates.
void RegisterRewardDialogs();
}  // namespace vorbel
