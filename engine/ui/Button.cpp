#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (interactable_ && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace engine
