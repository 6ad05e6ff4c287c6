#pragma once
#include <string>
#include <vector>

// The start every command shares: component types of every library for templates, the
// language table, the configuration tables and the player profile.
namespace vorbel::app {

// Gives the engine the game's names (asset folder, environment variables, data folder);
// the first thing the program does.
void ConfigureEngine();
// Runs once; later calls do nothing.
void Bootstrap();
// Installs the implementation of every service port the program has (Bootstrap's first
// step).
void InstallServices();
// The host's receiver node (Bootstrap's last step; again after an engine reset).
void ConnectServices();
// The profile's level (1 when there is no profile code in this build).
int ProfileLevel();
// Makes the next play scene open this built-in level.
void SetPlayLevel(int level);
// The scene the game opens with: the play scene, or a placeholder in builds without it.
const char* StartScene();
// "" when a scene of that name can be loaded, else a message that lists the scenes.
std::string SceneNameError(const std::string& scene);
// Checks a command's --level against the built-in levels into level (the profile's level
// when the flag is absent); false with why when it names no built-in level.
bool PlayLevelFlag(const std::vector<std::string>& args, int& level, std::string& why);
// The back key closes the top dialog, unless the game has put its own back handling in place.
void InstallDefaultBack();
// The platform's pause notification (window minimised, script's host-pause): the game is
// told once per change of state.
void HostPaused(bool paused);

}  // namespace vorbel::app
