/*
 * Converts between a pointer's place along the node and a value in the slider's range. A press or
 * drag becomes a fraction in SetFromScreen, then a value in SetValue, which stores it and moves
 * the visuals before telling listeners.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/ScreenPoint.h"

namespace engine {

float Slider::normalizedValue() const {
    // An empty or inverted range reads as 0, which also avoids dividing by zero.
    if (maxValue <= minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v, bool notify) {
    if (!std::isfinite(v)) return;
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // The visuals are already refreshed here, so an unchanged value still picks up new limits.
    if (!changed || !notify) return;
    Ref<Component> self(this);  // a handler may destroy the slider
    onValueChanged.Invoke();
    if (self.get() && onChanged) onChanged(value_);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (fillRect) fillRect->SetAnchors({0, 0}, {t, 1});
    if (handleRect) handleRect->SetAnchors({t, 0.5f}, {t, 0.5f});
}

void Slider::SetFromScreen(Vec2 screen) {
    Rect r = node()->rect();
    if (r.width <= 0) return;
    // On a 400-wide rectangle starting at -200, a local x of -100 gives 0.25; with a range of 0 to
    // 10 that is 2.5.
    float t = Clamp01((ScreenPointToLocal(node(), screen).x - r.x) / r.width);
    SetValue(Lerp(minValue, maxValue, t));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (interactable_) SetFromScreen(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (interactable_) SetFromScreen(e.position);
}

}  // namespace engine
