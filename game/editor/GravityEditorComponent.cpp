/*
 * Asks whether a balloon falls, with two toggles that mirror each other, and hands the answer to a
 * callback. The callback gets the choice after OK; closing the dialog drops it, so the caller
 * hears nothing and its value stands.
 */
#include "game/editor/GravityEditorComponent.h"

#include "engine/ui/Toggle.h"

namespace vorbel {

GravityEditorComponent* GravityEditorComponent::CreateAndPop(bool gravity, CloseCallback callback) {
    auto* dialog = CreateFromTemplate<GravityEditorComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->Init(gravity, std::move(callback));
    dialog->Popup();
    return dialog;
}

void GravityEditorComponent::Init(bool on, CloseCallback callback) {
    gravity = on;
    closeCallback = std::move(callback);
    if (toggleOn) toggleOn->SetIsOn(on, false);
    if (toggleOff) toggleOff->SetIsOn(!on, false);
}

void GravityEditorComponent::OkClicked() {
    gravity = toggleOn ? toggleOn->isOn() : gravity;
    // Callback and choice move into locals so that the lambda needs nothing from the dialog when
    // it runs.
    CloseCallback callback = std::move(closeCallback);
    const bool chosen = gravity;
    CloseThen([callback, chosen] {
        if (callback) callback(chosen);
    });
}

void GravityEditorComponent::CloseClicked() {
    closeCallback = nullptr;
    CloseThen(nullptr);
}

}  // namespace vorbel
