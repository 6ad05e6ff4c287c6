#pragma once
// Routes this frame's touches (engine::Input, screen pixels) to the topmost raycast
// target under each finger, tracks presses, clicks and drags per finger, holds the
// keyboard focus, and answers Input::overControlTest. One lives on a kept node
// ("EventSystem"); Ensure() makes it when missing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Graphic;
class Node;

enum class EditCommand { Undo, Redo };

class EventSystem : public Component {
public:
    // Screen pixels a finger must travel before a press turns into a drag.
    float dragThreshold = 10;

    static EventSystem* current();
    // The live event system, made on a kept node when there is none.
    static EventSystem& Ensure();

    // The topmost raycast target under the screen point (null over nothing).
    Graphic* Raycast(Vec2 screen) const;
    // True when the topmost target under the point belongs to a control.
    bool IsOverControl(Vec2 screen) const;

    // Keyboard focus: text input and keys go to the focused target.
    void SetFocus(Component* target);
    Component* focused() const { return focused_.get(); }
    void TextInput(const std::string& utf8);
    void Key(UiKey key);
    // The mouse wheel at the screen point: the first target from the topmost one under it
    // upwards that scrolls (a list, a paged view) takes it. False when none does.
    bool Scroll(Vec2 screen, float steps);
    // Set by the window host: switches the platform's text input on and off.
    static std::function<void(bool on)>& textInputHook();
    // The back key (Esc, Android's back): set by the dialog stack to close the top dialog
    // or go back. A focused text field takes the key first.
    static std::function<void()>& backHook();
    // What the host calls on the back key.
    static void Back();
    // Undo and redo from the keyboard: the host maps a letter pressed with Ctrl (and
    // maybe Shift) through EditCommandOfKey; a screen that edits something sets the hook.
    static std::optional<EditCommand> EditCommandOfKey(char letter, bool shift);
    static std::function<void(EditCommand)>& editCommandHook();
    static void Edit(EditCommand command);

    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

private:
    struct Finger {
        int id;
        Ref<Component> press;
        Ref<Component> drag;
        Vec2 pressPosition;
        bool dragging = false;
        bool eligibleForClick = true;
        bool done = false;
    };
    Finger* FindFinger(int id);
    void Began(const PointerEvent& e);
    void Moved(Finger& f, const PointerEvent& e);
    void Ended(Finger& f, const PointerEvent& e, bool canceled);

    std::vector<Finger> fingers_;
    Ref<Component> focused_;
};

// The first live component on the node or its ancestors that takes presses (or drags).
Component* FindPressTarget(Node* node);
Component* FindDragTarget(Node* node);
Component* FindScrollTarget(Node* node);

}  // namespace engine
