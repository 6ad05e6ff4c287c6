#pragma once
// An on/off control. `graphic` is shown while on and `offGraphic` while off. In a
// ToggleGroup at most one toggle is on; unless the group allows switching off, tapping the
// toggle that is on leaves it on.
#include <functional>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Node* graphic = nullptr;
    Node* offGraphic = nullptr;
    ToggleGroup* group = nullptr;
    Signal onValueChanged;                // template handlers read isOn()
    std::function<void(bool)> onChanged;  // code listeners

    bool isOn() const { return isOn_; }
    // With notify false nothing is told (setting up a screen from stored values).
    void SetIsOn(bool on, bool notify = true);
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(const PointerEvent& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { ShowState(); }

    bool* isOnField() { return &isOn_; }

private:
    // The group, or null once it has been destroyed (groups may go before their toggles).
    ToggleGroup* Group();
    void ShowState();
    bool isOn_ = false;
    ToggleGroup* watched_ = nullptr;
    Ref<ToggleGroup> groupLife_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    Toggle* ActiveToggle() const;
    bool AnyOn() const { return ActiveToggle() != nullptr; }
    void SetAllOff();

    void Start() override;

private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    void TurnedOn(Toggle* t, bool notify);
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
