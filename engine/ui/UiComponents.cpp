/*
 * Maps the keys of node templates to component members, one registration for each component type.
 * Plain members are bound with Field; values that need a type check, a clamp or a particular way
 * of being stored use a Custom reader, which returns false when the JSON has the wrong type. The
 * controls pass their builder through SelectableFields first and then chain their own keys.
 */
#include "engine/ui/UiComponents.h"

#include "engine/render/Text.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Fields every control has, declared on Selectable.
template <class T>
ComponentTypeBuilder<T>& SelectableFields(ComponentTypeBuilder<T>& b) {
    // The builder comes back typed for the concrete control, so a caller can go on chaining that
    // control's own fields.
    return b
        .Custom("interactable",
                [](T& s, const Json& j, TemplateContext&) {
                    // The type is tested before the value is read, so a mismatch returns false and
                    // leaves the control as it was.
                    if (!j.is_boolean()) return false;
                    s.SetInteractable(j.get<bool>());
                    return true;
                })
        .Custom("pressedScale",
                [](T& s, const Json& j, TemplateContext&) {
                    if (!j.is_number()) return false;
                    // Limits the press effect to between half and one and a half times the size:
                    // 0.95 is kept, 0.2 becomes 0.5.
                    s.pressedScale = Clamp(j.get<float>(), 0.5f, 1.5f);
                    return true;
                })
        .Custom("normalColor",
                [](T& s, const Json& j, TemplateContext&) { return ReadColor(j, s.normalColor); })
        .Custom("pressedColor",
                [](T& s, const Json& j, TemplateContext&) { return ReadColor(j, s.pressedColor); })
        .Custom("disabledColor",
                [](T& s, const Json& j, TemplateContext&) { return ReadColor(j, s.disabledColor); });
}

}  // namespace

void RegisterUiComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<EventSystem>("EventSystem").Field("dragThreshold", &EventSystem::dragThreshold);

    auto button = registry.Register<Button>("Button");
    // SelectableFields takes a non-const reference, which cannot bind to a temporary, hence the
    // named builder variable here and for the other controls.
    SelectableFields(button).Field("onClick", &Button::onClick).Handler("Click", &Button::Click);

    auto toggle = registry.Register<Toggle>("Toggle");
    SelectableFields(toggle)
        .Custom("isOn",
                [](Toggle& t, const Json& j, TemplateContext&) {
                    // The flag is written directly, so loading a template tells no listener and
                    // does not involve the group. Toggle::Start shows the graphics later, and
                    // ToggleGroup::Start settles which toggle stays on.
                    if (!j.is_boolean()) return false;
                    *t.isOnField() = j.get<bool>();
                    return true;
                })
        .Field("graphic", &Toggle::graphic)
        .Field("offGraphic", &Toggle::offGraphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged);
    registry.Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);

    auto slider = registry.Register<Slider>("Slider");
    SelectableFields(slider)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Custom("value",
                [](Slider& s, const Json& j, TemplateContext&) {
                    // Stored without SetValue, which would clamp against the limits held at that
                    // moment: with maxValue still at its default of 1, a value of 7 would become
                    // 1. Slider::Start then draws the fill and handle.
                    if (!j.is_number()) return false;
                    *s.valueField() = j.get<float>();
                    return true;
                })
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);

    auto input = registry.Register<InputField>("InputField");
    SelectableFields(input)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Custom("text",
                [](InputField& f, const Json& j, TemplateContext&) {
                    // Stored through the field's pointer, like the toggle's and slider's initial
                    // values.
                    if (!j.is_string()) return false;
                    *f.textField() = j.get<std::string>();
                    return true;
                })
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);

    // ScrollList and PageView skip SelectableFields, so keys such as "interactable" are not
    // registered for them here.
    registry.Register<ScrollList>("ScrollList")
        .Field("vertical", &ScrollList::vertical)
        .Field("columns", &ScrollList::columns)
        .Field("cellSize", &ScrollList::cellSize)
        .Field("spacing", &ScrollList::spacing)
        .Field("padding", &ScrollList::padding)
        .Field("decelerationRate", &ScrollList::decelerationRate)
        .Field("itemTemplate", &ScrollList::itemTemplate);

    registry.Register<PageView>("PageView")
        .Field("content", &PageView::content)
        .Field("pageWidth", &PageView::pageWidth)
        .Field("snapSeconds", &PageView::snapSeconds)
        .Field("turnFraction", &PageView::turnFraction)
        .Field("flickSpeed", &PageView::flickSpeed);
}

}  // namespace engine
