#pragma once
// Screen pixels (origin top-left, the camera's screen) to world and node-local points.
#include "engine/core/Math.h"

namespace engine {

class Node;

Vec2 ScreenToWorldPoint(Vec2 screen);
Vec2 WorldToScreenPoint(Vec2 world);
// The screen point in the node's local space (layout units for canvas nodes).
Vec2 ScreenPointToLocal(const Node* node, Vec2 screen);
// Whether the screen point falls in the node's layout rectangle.
bool RectangleContainsScreenPoint(const Node* node, Vec2 screen);

}  // namespace engine
