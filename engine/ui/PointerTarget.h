#pragma once
// What a component implements to take touches from the event system. The press goes to
// the first target with press handling from the touched node upwards; a drag to the first
// with drag handling. Once a drag starts on another target (a list under a button) the
// press is let go and no click follows.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Node;

struct PointerEvent {
    int fingerId = 0;
    Vec2 position;       // screen pixels
    Vec2 delta;          // since the previous frame
    Vec2 pressPosition;  // where the finger came down
};

enum class UiKey { Backspace, Submit, Escape };

class PointerTarget {
public:
    virtual ~PointerTarget() = default;

    virtual bool handlesPress() const { return true; }
    virtual bool handlesDrag() const { return false; }
    virtual bool handlesScroll() const { return false; }
    // Whether a touch over it counts as "over a control" (aiming ignores such touches).
    virtual bool isControl() const { return true; }

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // The mouse wheel over it: steps notches, positive away from the user (up).
    virtual void OnScroll(float /*steps*/) {}

    // Keyboard focus (text fields).
    virtual void OnFocusLost() {}
    virtual void OnTextInput(const std::string& /*utf8*/) {}
    virtual void OnKey(UiKey) {}
};

}  // namespace engine
