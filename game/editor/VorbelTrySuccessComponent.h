#pragma once
// Opens when a try of the level is won: the upload offer when the try took a plausible
// time, else a tip why not; continue goes back to editing.
#include <functional>
#include <string>

#include "game/shell/Dialog.h"

namespace engine {
class Text;
}

namespace vorbel {

class VorbelTrySuccessComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/Editor/TryWinView";
    static constexpr float kMinUploadSeconds = 3;
    static constexpr float kMaxUploadSeconds = 200;
    static constexpr const char* kTooShort = "Try success, but your play time is too short!";
    static constexpr const char* kTooLong = "Try success, bur your play time is too long!";

    static VorbelTrySuccessComponent* CreateAndPop(const std::string& result, float time,
                                                   std::function<void()> continueAction);
    void InitWith(const std::string& result, float time, std::function<void()> continueAction);

    void UploadClicked();
    void ContinueClicked();
    // Closing goes back to editing as continue does: the try is over either way.
    void OnCloseClicked();
    void OnBack() override { OnCloseClicked(); }

    std::function<void()> continueAction;
    std::string data;
    engine::Node* ndUpload = nullptr;
    engine::Node* ndNotUpload = nullptr;
    engine::Text* lblTips = nullptr;
};

}  // namespace vorbel
