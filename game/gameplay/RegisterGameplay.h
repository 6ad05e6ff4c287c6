#pragma once
// Registers the gameplay component types for node templates and the play scene.

namespace vorbel {

void RegisterGameplayComponents();

}  // namespace vorbel
