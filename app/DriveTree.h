#pragma once
// What a drive script sees of the running game: the active nodes in tree order (the
// active scene, then the nodes kept across scenes; later is drawn on top), their places
// on the 720x1280 screen, their texts and component types.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace vorbel::app {

// Active nodes in tree order. With visibleOnly, subtrees a canvas group has faded out
// completely are left out.
std::vector<engine::Node*> ActiveNodes(bool visibleOnly);
// Names from the root down, joined by "/".
std::string NodePath(const engine::Node* node);
// The node's layout rectangle as a box in screen pixels (origin top left, y down).
engine::Rect ScreenRect(const engine::Node* node);
// A rectangle in the node's own space as a box in screen pixels.
engine::Rect ScreenBox(const engine::Node* node, const engine::Rect& local);
// The text an enabled label on the node shows, or null.
const std::string* ShownText(const engine::Node* node);
// Registered type names of the node's live components.
std::vector<std::string> ComponentTypes(const engine::Node* node);
// One line of JSON: path, components, text, rectangle (whole pixels).
std::string NodeJson(const engine::Node* node);

}  // namespace vorbel::app
