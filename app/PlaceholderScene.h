#pragma once
// A plain scene for builds without the play scene: the background and the game's name.
namespace vorbel::app {

inline constexpr const char* kPlaceholderScene = "Vorbel_Placeholder";
void RegisterPlaceholderScene();

}  // namespace vorbel::app
