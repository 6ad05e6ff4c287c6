/*
 * Keeps the text of a one-line field and redraws it on each change of text or focus. Typed text
 * and Backspace both build a whole new string and pass it through SetText, where filtering and the
 * limit are applied. Focus itself lives in the EventSystem, so ending an edit means clearing it
 * there, which calls back into OnFocusLost.
 */
#include "engine/ui/InputField.h"

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/ui/EventSystem.h"

namespace engine {

int Utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void Utf8PopBack(std::string& s) {
    // Strips bytes from the end up to and including a lead byte: for C3 A9, A9 is a continuation
    // byte and goes first, then C3 goes and the loop stops.
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

bool InputField::focused() const {
    EventSystem* es = EventSystem::current();
    return es && es->focused() == this;
}

void InputField::Focus() {
    if (!interactable_) return;
    EventSystem::Ensure().SetFocus(this);
    // SetFocus does not tell the new target, so the caret is drawn from here.
    Show();
}

void InputField::SetText(std::string text) {
    // Only whole code points within the limit.
    std::string clean;
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Length from the lead byte's high bits: E2 shifted right by 4 is 14, so three bytes.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) break;  // not UTF-8: keep what came before
        if (c < 0x20) {
            ++i;  // control characters (new lines) have no place in a one-line field
            continue;
        }
        if (characterLimit > 0 && count >= characterLimit) break;
        clean.append(text, i, len);
        ++count;
        i += len;
    }
    bool changed = clean != text_;
    text_ = std::move(clean);
    Show();
    // Runs last, once the text and its display agree; setting equal text redraws but does not
    // notify.
    if (changed) onValueChanged.Invoke();
}

void InputField::Show() {
    if (textComponent) textComponent->SetText(focused() ? text_ + "|" : text_);
    if (placeholder) placeholder->SetActive(text_.empty() && !focused());
}

void InputField::OnPointerClick(const PointerEvent&) {
    Focus();
}

void InputField::OnFocusLost() {
    Show();
    Ref<Component> self(this);  // a handler may destroy the field
    onEndEdit.Invoke();
    if (self.get() && onEnd) onEnd(text_);
}

void InputField::OnTextInput(const std::string& utf8) {
    SetText(text_ + utf8);
}

void InputField::OnKey(UiKey key) {
    if (key == UiKey::Backspace) {
        std::string t = text_;
        Utf8PopBack(t);
        SetText(t);
    } else if (key == UiKey::Submit || key == UiKey::Escape) {
        if (EventSystem* es = EventSystem::current()) es->SetFocus(nullptr);
    }
}

}  // namespace engine
