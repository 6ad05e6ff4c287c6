/*
 * Converts points between spaces through the engine's camera. The rectangle test is made in the
 * node's local space, so the node's own transform is taken into account; the node must not be
 * null.
 */
#include "engine/ui/ScreenPoint.h"

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"

namespace engine {

Vec2 ScreenToWorldPoint(Vec2 screen) {
    return Engine::Get().camera().ScreenToWorld(screen);
}
Vec2 WorldToScreenPoint(Vec2 world) {
    return Engine::Get().camera().WorldToScreen(world);
}

Vec2 ScreenPointToLocal(const Node* node, Vec2 screen) {
    return node->WorldToLocal().Apply(ScreenToWorldPoint(screen));
}

bool RectangleContainsScreenPoint(const Node* node, Vec2 screen) {
    return node->rect().Contains(ScreenPointToLocal(node, screen));
}

}  // namespace engine
