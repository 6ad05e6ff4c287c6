/*
 * Drives buttons, toggles, sliders and text fields with simulated touches and checks their state,
 * look and callbacks. Each press, move or release from the fixture also steps the engine one
 * frame, so the expectations that follow see input already handled. Positions are layout units
 * from the canvas centre. ButtonTest shares one button and a click counter between its tests; the
 * UiTest cases build their own controls.
 */
#include <gtest/gtest.h>

#include "engine/render/Graphic.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenPoint.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/tests/UiFixture.h"

using namespace engine;
using ui_test::UiTest;

namespace {

class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Centred on the canvas, the button covers x from -100 to 100 and y from -50 to 50; the
        // touch positions in the tests rely on this.
        Node* n = Panel(canvas_, {0, 0}, {200, 100}, "Button");
        button = n->AddComponent<Button>();
        // This listener is added first, so it has already counted the click when a listener added
        // by a test runs.
        button->onClick.AddListener([this] { ++clicks; });
    }
    Button* button = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
    struct Case {
        const char* what;
        Vec2 press, release;
        bool interactable;
        int clicks;
    } cases[] = {
        {"inside", {0, 0}, {90, 40}, true, 1},
        {"released outside", {0, 0}, {120, 0}, true, 0},
        {"pressed outside", {120, 0}, {0, 0}, true, 0},
        {"not interactable", {0, 0}, {0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        // One button serves all the rows, so the count is reset for each.
        clicks = 0;
        button->SetInteractable(c.interactable);
        Press(c.press);
        Release(c.release);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // Checked in every row: a release outside must end the press even though it does not
        // click.
        EXPECT_FALSE(button->pressed()) << c.what;
    }
}

TEST_F(ButtonTest, PressedLookLastsWhileTheFingerIsDown) {
    Press({0, 0});
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(button->SubtreeColor(), button->pressedColor);
    MoveTo({150, 0});  // held, even when the finger slides off
    EXPECT_TRUE(button->pressed());
    Release({150, 0});
    EXPECT_EQ(button->SubtreeColor(), button->normalColor);
    button->SetInteractable(false);
    EXPECT_EQ(button->SubtreeColor(), button->disabledColor);
}

TEST_F(ButtonTest, TopmostTargetTakesTheTouchAndMasksCutHitAreas) {
    // The cover spans x from 0 to 100, over the button's right half, so a tap at 80 lands on both
    // and the cover takes it.
    Image* cover = Panel(canvas_, {50, 0}, {100, 100}, "Cover")->GetComponent<Image>();
    Tap({80, 0});
    EXPECT_EQ(clicks, 0);
    cover->raycastTarget = false;  // decoration that lets touches through
    Tap({80, 0});
    EXPECT_EQ(clicks, 1);

    // The button inside a mask that shows only its left half.
    Node* mask = Panel(canvas_, {-50, 0}, {100, 100}, "Mask");
    // The mask's own image must let touches through, or it could take the tap meant for the
    // button.
    mask->GetComponent<Image>()->raycastTarget = false;
    mask->AddComponent<RectMask>();
    button->node()->SetParent(mask);
    // The mask's centre is at -50, so a local x of 50 puts the button back at the canvas centre.
    // The mask shows x from -100 to 0: the tap at -80 is inside it, while the one at 20 is over
    // the button but cut off.
    button->node()->SetLocalPosition({50, 0, 0});
    clicks = 0;
    Tap({-80, 0});
    EXPECT_EQ(clicks, 1);
    Tap({20, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, OverControlTestSeesControlsAndTheirChildrenOnly) {
    Node* icon = Panel(button->node(), {0, 0}, {40, 40}, "Icon");
    Node* label = Node::Create("Label", icon);
    label->SetSizeDelta({40, 40});
    // The label takes raycasts itself and lies two levels below the button, so a hit on it must
    // still count as being over the control.
    label->AddComponent<Text>()->raycastTarget = true;
    Panel(canvas_, {0, 300}, {200, 100}, "Decoration");
    const Input& input = E().input();
    // The icon only reaches from -20 to 20, so this point is over the bare button.
    EXPECT_TRUE(input.IsPointerOverControl(Screen({-90, 0})));
    EXPECT_TRUE(input.IsPointerOverControl(Screen({0, 0})));  // over the label of the icon
    // The decoration has an image but no control above it, so being over something visible is not
    // enough.
    EXPECT_FALSE(input.IsPointerOverControl(Screen({0, 300})));
    EXPECT_FALSE(input.IsPointerOverControl(Screen({0, -300})));
    button->node()->SetActive(false);
    EXPECT_FALSE(input.IsPointerOverControl(Screen({-90, 0})));
}

TEST_F(ButtonTest, ScreenPointsConvertToNodeSpace) {
    Node* n = Node::Create("Turned", canvas_);
    n->SetLocalPosition({100, 50, 0});
    n->SetLocalRotation(90);
    n->SetLocalScale(2);
    Vec2 local = ScreenPointToLocal(n, Screen({100, 70}));  // 20 units above the node
    // The offset (0, 20) turned back by 90 degrees is (20, 0), and dividing by the scale of 2
    // gives (10, 0).
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // The half sizes are 100 and 50, so these two points fall just inside and just outside the
    // edge.
    EXPECT_TRUE(RectangleContainsScreenPoint(button->node(), Screen({99, 49})));
    EXPECT_FALSE(RectangleContainsScreenPoint(button->node(), Screen({101, 0})));
}

TEST_F(ButtonTest, ClickHandlerMayDestroyTheButton) {
    // Dialogs close by destroying their node at once, from inside the click.
    button->onClick.AddListener([this] { Node::DestroyImmediate(button->node()); });
    // After this tap `button` points to a destroyed component, so the rest of the test reads only
    // the counter and the canvas.
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(canvas_->Find("Button"), nullptr);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ToggleGroupKeepsExactlyOneOn) {
    Node* groupNode = Node::Create("Group", canvas_);
    auto* group = groupNode->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        Node* n = Panel(groupNode, {i * 150.0f, 0}, {100, 100}, "Toggle");
        auto* t = n->AddComponent<Toggle>();
        t->graphic = Node::Create("Check", n);
        t->SetGroup(group);
        // The index is captured by value because the loop variable is gone when the callback runs;
        // the vector outlives the taps and is captured by reference.
        t->onChanged = [&changes, i](bool) { ++changes[i]; };
        toggles.push_back(t);
    }
    E().Step(1.0f / 60);  // the group starts: the first toggle comes on
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[0]->graphic->activeSelf());
    EXPECT_FALSE(toggles[1]->graphic->activeSelf());

    Tap({150, 0});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // Toggle 0 went off and toggle 1 came on, one call each. Toggle 0 coming on at the start was
    // silent, so it is not counted.
    EXPECT_EQ(changes, (std::vector<int>{1, 1, 0}));
    Tap({150, 0});  // tapping the one that is on changes nothing
    EXPECT_TRUE(toggles[1]->isOn());
    group->allowSwitchOff = true;
    Tap({150, 0});
    EXPECT_FALSE(group->AnyOn());

    // The group's node goes first (toggles moved out of it): the toggles carry on alone.
    for (Toggle* t : toggles) t->node()->SetParent(canvas_);
    Node::DestroyImmediate(groupNode);
    // The group's node was at the canvas origin, so the toggles are still found at 0 and 150.
    Tap({0, 0});
    Tap({150, 0});
    EXPECT_TRUE(toggles[0]->isOn() && toggles[1]->isOn());
    // Turning on goes through Group(), which finds the group gone and clears the public pointer.
    EXPECT_EQ(toggles[0]->group, nullptr);
}

TEST_F(UiTest, SliderFollowsTheFingerWithinItsRange) {
    Node* n = Panel(canvas_, {0, 0}, {400, 40}, "Slider");
    auto* slider = n->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->fillRect = Node::Create("Fill", n);
    // Starts outside the slider's range, so a callback that never ran would show.
    float seen = -1;
    slider->onChanged = [&](float v) { seen = v; };
    Press({-100, 0});               // a quarter of the way
    EXPECT_EQ(slider->value(), 3);  // 2.5 rounds to the nearest whole number
    MoveTo({120, 0});
    MoveTo({300, 0});  // past the end
    Release({300, 0});
    // The right edge is at 200, so the touch at 300 gives a fraction clamped to 1 and thus
    // maxValue.
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(slider->fillRect->anchorMax().x, 1);
    // A value that is not finite is ignored, leaving the last one in place.
    slider->SetValue(NAN);
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(UiTest, InputFieldTakesTextWhileFocused) {
    Node* n = Panel(canvas_, {0, 0}, {400, 80}, "Field");
    auto* field = n->AddComponent<InputField>();
    Node* label = Node::Create("Text", n);
    field->textComponent = label->AddComponent<Text>();
    field->placeholder = Node::Create("Placeholder", n);
    field->characterLimit = 5;
    std::vector<bool> hook;
    // The hook is shared, not owned by the field, and captures a local vector, so it is cleared
    // before the test returns.
    EventSystem::textInputHook() = [&](bool on) { hook.push_back(on); };
    std::string ended;
    field->onEnd = [&](const std::string& s) { ended = s; };

    events_->TextInput("ignored");  // nothing is focused yet
    Tap({0, 0});
    ASSERT_TRUE(field->focused());
    events_->TextInput("h\xC3\xA9llo world");  // "héllo world", cut at five code points
    // The accented letter takes two bytes in UTF-8, so five code points are six bytes here.
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    // While focused, the label shows a bar after the text; the field's own text does not contain
    // it.
    EXPECT_EQ(field->textComponent->text(), "h\xC3\xA9llo|");
    events_->Key(UiKey::Backspace);
    events_->Key(UiKey::Backspace);
    events_->Key(UiKey::Backspace);
    events_->Key(UiKey::Backspace);
    // Four presses remove "o", "l", "l" and the whole accented letter, not just its last byte.
    EXPECT_EQ(field->text(), "h");
    events_->TextInput("i\n");
    // The newline is not added to the text.
    EXPECT_EQ(field->text(), "hi");
    Tap({0, 300});  // elsewhere: the edit ends
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended, "hi");
    EXPECT_EQ(field->textComponent->text(), "hi");
    EXPECT_FALSE(field->placeholder->activeSelf());
    EXPECT_EQ(hook, (std::vector<bool>{true, false}));
    EventSystem::textInputHook() = nullptr;
}
