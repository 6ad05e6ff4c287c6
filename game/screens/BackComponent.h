#pragma once
// Back buttons of screens outside play. Back leaves for the select scene (level select)
// with the time running again; the home button only answers with its sound.
#include "engine/scene/Component.h"

namespace vorbel {

class BackComponent : public engine::Component {
public:
    static constexpr const char* kSelectScene = "SelectScene";
    void OnBackClicked();
};

class HomeComponent : public engine::Component {
public:
    void OnHomeClicked();
};

}  // namespace vorbel
