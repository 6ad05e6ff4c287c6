#pragma once
// Registers the level-select component types for node templates (the scene itself is
// the template "Scenes/Vorbel_LevelScene"). Safe to call more than once.

namespace vorbel {

void RegisterLevelSelectComponents();

}  // namespace vorbel
