/*
 * A pointer click and a direct call pass the same interactable and active check in Click before
 * the handlers run.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (interactable_ && isActiveAndEnabled()) onClick.Invoke();
}

bool Button::IsBoundTo(std::string_view handler) const {
    for (const auto& b : onClick.bindings())
        if (b.handler == handler) return true;
    return false;
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace engine
