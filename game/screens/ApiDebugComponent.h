#pragma once
// A debugging dialog of the level service client that no screen opens: sign in, upload
// a test text, close.
#include "game/shell/Dialog.h"

namespace vorbel {

class ApiDebugComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/Editor/ApiDebugView";

    static ApiDebugComponent* CreateAndPop();

    void OnLoginClicked();
    void OnUploadClicked();
    void OnFetchClicked();
    void OnCloseClicked();
};

}  // namespace vorbel
