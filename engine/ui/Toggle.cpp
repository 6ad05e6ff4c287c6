/*
 * Keeps a toggle's state, its two graphics and its group's exclusivity in step. An enabled toggle
 * is listed in its group and a disabled one is not. Turning one on makes the group turn the others
 * off before the toggle's own listeners run.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

void Toggle::ShowState() {
    if (graphic) graphic->SetActive(isOn_);
    if (offGraphic) offGraphic->SetActive(!isOn_);
}

// Call this before using `group`: the field is public and may be written directly, so a new
// pointer is noticed by comparing it with watched_ and gets a fresh Ref. Once that Ref reads null,
// both raw pointers are cleared.
ToggleGroup* Toggle::Group() {
    if (group != watched_) {  // newly set, by the template or by code
        watched_ = group;
        groupLife_ = Ref<ToggleGroup>(group);
    }
    if (group && !groupLife_.get()) group = watched_ = nullptr;
    return group;
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn_ == on) {
        ShowState();
        return;
    }
    isOn_ = on;
    ShowState();
    // isOn_ is set before the group is told. The group answers with SetIsOn(false) on the others,
    // which skips this branch, so the calls do not recurse further.
    if (on && Group()) group->TurnedOn(this, notify);
    if (!notify) return;
    // A handler may destroy the toggle (a dialog closing): check before going on.
    Ref<Component> self(this);
    onValueChanged.Invoke();
    if (self.get() && onChanged) onChanged(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (Group() == g) return;
    if (group) group->Remove(this);
    group = g;
    if (Group() && isActiveAndEnabled()) group->Add(this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!interactable_ || !isActiveAndEnabled()) return;
    if (isOn_ && Group() && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (Group()) group->Add(this);
    ShowState();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (Group()) group->Remove(this);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllOff() {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : toggles_) t->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::Start() {
    // An exclusive group starts with exactly one toggle on: the first one that is.
    Toggle* first = ActiveToggle();
    for (Toggle* t : toggles_)
        if (t != first && t->isOn()) t->SetIsOn(false, false);
    // With nothing on, the earliest listed toggle is chosen, without telling listeners.
    if (!first && !allowSwitchOff && !toggles_.empty()) toggles_.front()->SetIsOn(true, false);
}

void ToggleGroup::Add(Toggle* t) {
    // SetGroup and OnEnable can both add the same toggle, so a duplicate is ignored.
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Remove(Toggle* t) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end());
}

void ToggleGroup::TurnedOn(Toggle* on, bool notify) {
    // Copy: a listener may add or remove toggles.
    std::vector<Toggle*> others = toggles_;
    for (Toggle* t : others)
        if (t != on && t->isOn()) t->SetIsOn(false, notify);
}

}  // namespace engine
