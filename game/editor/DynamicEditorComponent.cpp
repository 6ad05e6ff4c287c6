/*
 * Edits a piece's motion settings in a popup and hands the result to a callback. CreateAndPop
 * builds the dialog, Init copies a record into the toggles and sliders, and the slider handlers
 * write the numbers to the labels. OkClicked reads the widgets back into the dialog's own param,
 * so the caller sees nothing before OK.
 */
#include "game/editor/DynamicEditorComponent.h"

#include <cstdio>

#include "engine/render/Text.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

namespace {

void Show(engine::Text* label, const engine::Slider* slider) {
    if (label && slider) label->SetText(DynamicEditorComponent::FormatValue(slider->value()));
}

float ValueOf(const engine::Slider* slider) {
    return slider ? slider->value() : 0;
}

}  // namespace

std::string DynamicEditorComponent::FormatValue(float value) {
    char buf[48];
    // "%.2f" always prints a decimal point, so stripping zeros cannot eat into the whole part:
    // 2.50 gives "2.5", 100.00 gives "100." and then "100".
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(RoundToHundredths(value)));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative value prints as "-0.00" and has been stripped to "-0" by now.
    if (s == "-0") s = "0";
    return s;
}

DynamicEditorComponent* DynamicEditorComponent::CreateAndPop(std::shared_ptr<const ElementParam> p,
                                                             CloseCallback callback) {
    auto* dialog = CreateFromTemplate<DynamicEditorComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->Init(p.get(), std::move(callback));
    dialog->Popup();
    return dialog;
}

// With a null record the sliders keep the values they already have and the first toggle, Left, is
// chosen. The label handlers run last, so the labels show the final slider values in both cases.
void DynamicEditorComponent::Init(const ElementParam* p, CloseCallback callback) {
    closeCallback = std::move(callback);
    toggles = {toggleLeft, toggleRight, toggleUp, toggleDown};
    if (p) {
        // A direction without a toggle (from server content) shows none chosen.
        const auto index = static_cast<int32_t>(p->moveDirection);
        for (size_t i = 0; i < toggles.size(); ++i)
            if (toggles[i]) toggles[i]->SetIsOn(static_cast<int32_t>(i) == index, false);
        if (sliderRotationSpeed) sliderRotationSpeed->SetValue(p->rotationSpeed, false);
        if (sliderMoveSpeed) sliderMoveSpeed->SetValue(p->moveSpeed, false);
        if (sliderMoveDistance) sliderMoveDistance->SetValue(p->moveDistance, false);
    } else {
        for (size_t i = 0; i < toggles.size(); ++i)
            if (toggles[i]) toggles[i]->SetIsOn(i == 0, false);
    }
    OnRotationSpeedChanged();
    OnMoveDistanceChanged();
    OnMoveSpeedChanged();
}

void DynamicEditorComponent::OnRotationSpeedChanged() {
    Show(lblRotationSpeed, sliderRotationSpeed);
}

void DynamicEditorComponent::OnMoveDistanceChanged() {
    Show(lblMoveDistance, sliderMoveDistance);
}

void DynamicEditorComponent::OnMoveSpeedChanged() {
    Show(lblMoveSpeed, sliderMoveSpeed);
}

void DynamicEditorComponent::OkClicked() {
    param->rotationSpeed = ValueOf(sliderRotationSpeed);
    param->moveSpeed = ValueOf(sliderMoveSpeed);
    param->moveDistance = ValueOf(sliderMoveDistance);
    // Up stands when no toggle is on; otherwise the first one that is on wins.
    param->moveDirection = Direction::Up;
    for (size_t i = 0; i < toggles.size(); ++i) {
        if (toggles[i] && toggles[i]->isOn()) {
            param->moveDirection = static_cast<Direction>(i);
            break;
        }
    }
    std::shared_ptr<const ElementParam> chosen = param;
    // The closure holds its own callback and record instead of this, so it does not depend on the
    // dialog's members when it runs.
    CloseCallback callback = std::move(closeCallback);
    CloseThen([callback, chosen] {
        if (callback) callback(chosen);
    });
}

void DynamicEditorComponent::CloseClicked() {
    // Dropping the callback means cancelling reports nothing to the caller.
    closeCallback = nullptr;
    CloseThen(nullptr);
}

}  // namespace vorbel
