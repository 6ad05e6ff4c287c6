#pragma once
// A clickable control. onClick runs its handlers when a press is released over the same
// button while it is interactable. The button plays no sound: its handlers do.
#include <string_view>

#include "engine/scene/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Signal onClick;

    // Runs onClick as a tap would (keyboard, tests); nothing when not interactable.
    void Click();
    void OnPointerClick(const PointerEvent& e) override;
    // Whether a click runs the handler of that name (bound in a template): how scripts
    // and tools find a button by what it does.
    bool IsBoundTo(std::string_view handler) const;
};

}  // namespace engine
