#pragma once
// A horizontal slider: touching or dragging sets the value from the finger's place along
// the node's rectangle. `fillRect` stretches to the value, `handleRect` sits at it.
#include <functional>

#include "engine/scene/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Node* fillRect = nullptr;
    Node* handleRect = nullptr;
    Signal onValueChanged;
    std::function<void(float)> onChanged;

    float value() const { return value_; }
    float normalizedValue() const;
    void SetValue(float v, bool notify = true);

    bool handlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void Start() override { UpdateVisuals(); }

    float* valueField() { return &value_; }

private:
    void SetFromScreen(Vec2 screen);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace engine
