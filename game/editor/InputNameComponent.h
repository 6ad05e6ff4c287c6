#pragma once
// The author-name dialog: shows the current name; OK stores a valid one.
#include <functional>
#include <string>

#include "game/shell/Dialog.h"

namespace engine {
class InputField;
}

namespace vorbel {

class InputNameComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/Editor/InputNameView";
    static constexpr const char* kInvalidName = "Please Input Valid Name!";

    static InputNameComponent* CreateAndPop(std::function<void()> callback);
    void Init(std::function<void()> callback);
    void OkClicked();
    void CloseClicked();
    // The back key closes it as its close button does, so the caller hears the end.
    void OnBack() override { CloseClicked(); }

    // 3 to 14 characters, and not the blocked word in any letter case.
    static bool IsValidName(const std::string& name);

    engine::InputField* nameInput = nullptr;
    std::function<void()> closeCallback;
};

}  // namespace vorbel
