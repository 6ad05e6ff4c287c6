/*
 * Tracks the pressed state and the colour and scale that go with it. Pointer up, disabling and
 * loss of interactivity all go through Release, so a press cannot leave the node scaled.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Node.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) Release();
}

Color Selectable::SubtreeColor() const {
    if (!interactable_) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // A second finger is ignored while pressed; otherwise the already scaled size would be saved
    // as the one to restore.
    if (!interactable_ || pressed_) return;
    pressed_ = true;
    if (pressedScale != 1) {
        scaleBeforePress_ = node()->localScale();
        node()->SetLocalScale(
            {scaleBeforePress_.x * pressedScale, scaleBeforePress_.y * pressedScale, scaleBeforePress_.z});
    }
}

void Selectable::OnPointerUp(const PointerEvent&) {
    Release();
}

void Selectable::OnDisable() {
    Release();
}

void Selectable::Release() {
    if (!pressed_) return;
    pressed_ = false;
    if (pressedScale != 1) node()->SetLocalScale(scaleBeforePress_);
}

}  // namespace engine
