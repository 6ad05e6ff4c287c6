// What a label is without a screen: its text, from the language table when it has a key,
// and its alignment. Its measuring and drawing are in Text.cpp (SDL back end).
#include "engine/render/Text.h"

#include <utility>

#include "engine/i18n/Localization.h"

namespace engine {

bool ParseTextAlign(const std::string& name, TextAlign& out) {
    static const std::pair<const char*, TextAlign> kNames[] = {
        {"TopLeft", TextAlign::TopLeft},         {"Top", TextAlign::Top},
        {"TopRight", TextAlign::TopRight},       {"Left", TextAlign::Left},
        {"Center", TextAlign::Center},           {"Right", TextAlign::Right},
        {"BottomLeft", TextAlign::BottomLeft},   {"Bottom", TextAlign::Bottom},
        {"BottomRight", TextAlign::BottomRight}, {"UpperLeft", TextAlign::TopLeft},
        {"UpperCenter", TextAlign::Top},         {"TopCenter", TextAlign::Top},
        {"UpperRight", TextAlign::TopRight},     {"MiddleLeft", TextAlign::Left},
        {"MiddleCenter", TextAlign::Center},     {"Middle", TextAlign::Center},
        {"MiddleRight", TextAlign::Right},       {"LowerLeft", TextAlign::BottomLeft},
        {"LowerCenter", TextAlign::Bottom},      {"BottomCenter", TextAlign::Bottom},
        {"LowerRight", TextAlign::BottomRight},
    };
    for (const auto& [n, a] : kNames)
        if (name == n) {
            out = a;
            return true;
        }
    return false;
}

void Text::SetKey(std::string key) {
    key_ = std::move(key);
    if (!key_.empty()) text_ = Localization::Get().Text(key_);
}

void Text::Awake() {
    if (!key_.empty()) text_ = Localization::Get().Text(key_);
}

}  // namespace engine
