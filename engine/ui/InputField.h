#pragma once
// A one-line text field. A tap gives it the keyboard focus (the window host turns SDL
// text input on); typed text goes in up to characterLimit code points; Backspace removes
// the last one; Submit or losing the focus ends the edit. `textComponent` shows the text
// (with a caret while focused) and `placeholder` shows while it is empty.
#include <functional>
#include <string>

#include "engine/scene/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable {
public:
    Text* textComponent = nullptr;
    Node* placeholder = nullptr;
    int characterLimit = 0;  // code points; 0: no limit
    Signal onValueChanged;
    Signal onEndEdit;
    std::function<void(const std::string&)> onEnd;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool focused() const;
    void Focus();

    void Start() override { Show(); }
    void OnPointerClick(const PointerEvent& e) override;
    void OnFocusLost() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(UiKey key) override;

    std::string* textField() { return &text_; }

private:
    void Show();
    std::string text_;
};

// Code points in a UTF-8 string (continuation bytes not counted).
int Utf8Length(const std::string& s);
// Removes the last code point.
void Utf8PopBack(std::string& s);

}  // namespace engine
