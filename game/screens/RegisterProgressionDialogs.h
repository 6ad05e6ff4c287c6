#pragma once
// Registers the dialog and item-button component types of the play loop (win, fail,
// pause, item offer, item buttons) for node templates; ScreenDialogs opens them. Call
// once the engine runs (again after an engine reset); safe to call more than once.

namespace vorbel {

void RegisterProgressionDialogs();

}  // namespace vorbel
