#pragma once
// The gravity dialog of a balloon: whether it falls in play.
#include <functional>

#include "game/shell/Dialog.h"

namespace engine {
class Toggle;
}

namespace vorbel {

class GravityEditorComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/Editor/GravityEditView";
    using CloseCallback = std::function<void(bool gravity)>;

    static GravityEditorComponent* CreateAndPop(bool gravity, CloseCallback callback);
    void Init(bool gravity, CloseCallback callback);
    void OkClicked();
    void CloseClicked();

    engine::Toggle* toggleOn = nullptr;
    engine::Toggle* toggleOff = nullptr;
    CloseCallback closeCallback;
    bool gravity = true;
};

}  // namespace vorbel
