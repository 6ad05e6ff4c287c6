#pragma once
// Registers the editor's component types for templates (the scenes
// "Scenes/Vorbel_EditorScene" and "Scenes/EditorScene" and the "Prefabs/Editor/" views).
// Safe to call more than once.
namespace vorbel {

void RegisterEditorComponents();

}  // namespace vorbel
