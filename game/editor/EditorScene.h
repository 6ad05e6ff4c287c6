#pragma once
// The developer entrance "EditorScene" for recording hint lines of built-in levels: a
// level number and a group name, then the play scene in hint-recording mode.
#include "engine/scene/Component.h"

namespace engine {
class InputField;
}

namespace vorbel {

class EditorScene : public engine::Component {
public:
    static constexpr const char* kPlayScene = "Vorbel_GameScene";

    engine::InputField* inputField = nullptr;
    engine::InputField* groupInputField = nullptr;

    void OnEditor();
    void Start() override;
};

}  // namespace vorbel
