#pragma once
#include <string>
#include <vector>

// The start every command shares: component types of every library for templates, the
// language table, the configuration tables and the player profile.
namespace vorbel::app {

// Gives the engine the game's names (asset folder, environment variables, data folder)
// and its SDL back ends (drawing, sound); the first thing the program does.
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
// The scene the game opens with: the loading scene, or a placeholder in builds without it.
const char* StartScene();
// The play scene, which `--level N` opens at once (skipping the loading scene).
const char* PlayScene();
// The lifecycle watcher of a run that shows the game (window, drive): set up once, it
// turns the host's pause and resume into the game's hide and show handling.
void StartLifecycle();
// "" when a scene of that name can be loaded, else a message that lists the scenes.
std::string SceneNameError(const std::string& scene);
// Checks a command's --level against the built-in levels into level (the profile's level
// when the flag is absent); false with why when it names no built-in level.
bool PlayLevelFlag(const std::vector<std::string>& args, int& level, std::string& why);
// The back key closes the top dialog, unless the game has put its own back handling in place.
void InstallDefaultBack();
// The title catalogue selects this game and the promotion configuration starts to
// download (VORBEL_CROSS_URL, when set, is its address). Once per run.
void StartTitleShell();
// Everything a window of the game needs before its first frame: the event system, the
// back key, the title shell, the ads drawn on screen, the lifecycle watcher; then the
// scene (the play scene at that level). False when the scene cannot be loaded.
bool StartGameScene(const std::string& scene, int level);
// The platform's pause notification (window minimised or hidden, script's host-pause)
// and focus change, passed to every live component.
void HostPaused(bool paused);
void HostFocused(bool focused);

}  // namespace vorbel::app
