#pragma once
// Registers "EventSystem", "Button", "Toggle", "ToggleGroup", "Slider", "InputField",
// "ScrollList" and "PageView" for node templates. Safe to call more than once.
namespace engine {
void RegisterUiComponents();
}
