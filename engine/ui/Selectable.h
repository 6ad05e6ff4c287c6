#pragma once
// Base of the controls: interactable or not, a pressed look (a darker tint of the whole
// control, optionally a slight shrink) and a greyed-out look when not interactable.
#include "engine/core/Math.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Selectable : public Component, public PointerTarget, public SubtreeTint {
public:
    Color normalColor = Color::White();
    Color pressedColor = {0.78f, 0.78f, 0.78f, 1};
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 1;  // e.g. 0.95 to shrink while held

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool pressed() const { return pressed_; }

    Color SubtreeColor() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

    // Template field: "interactable".
    bool* interactableField() { return &interactable_; }

protected:
    bool interactable_ = true;

private:
    void Release();
    bool pressed_ = false;
    Vec3 scaleBeforePress_{1, 1, 1};
};

}  // namespace engine
