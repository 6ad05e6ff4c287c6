#pragma once
// Registers the settings and guidance dialogs and the back buttons for node templates,
// and plugs the dialogs into the play scene's dialog slots (settings, rate, help,
// debug). Call once the engine runs (again after an engine reset); safe to call more
// than once.

namespace vorbel {

void RegisterScreens();

}  // namespace vorbel
