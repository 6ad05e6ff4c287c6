#pragma once
// Registers the dialog and item-button component types of the play loop (win, fail,
// pause, item offer, item buttons) for node templates, and plugs the dialogs into the
// play scene's dialog hooks and level progression's item-offer hook. Call once the
// engine runs (again after an engine reset); safe to call more than once.

namespace vorbel {

void RegisterProgressionDialogs();

}  // namespace vorbel
