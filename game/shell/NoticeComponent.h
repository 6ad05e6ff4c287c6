#pragma once
// A notice with one button (ok) or two (yes and no). The title label keeps the
// template's text.
#include <functional>
#include <string>

#include "game/shell/Dialog.h"

namespace engine {
class Text;
}

namespace vorbel {

class NoticeComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/NoticeView";

    // The button reads the localised "ok_title".
    static NoticeComponent* CreateAndPopYes(const std::string& info, std::function<void()> okAction);
    // Same notice with the caller's own button text; an empty okAction just closes it.
    static NoticeComponent* CreateAndPopYes(const std::string& info, std::function<void()> okAction,
                                            const std::string& button);
    static NoticeComponent* CreateAndPopYesNo(const std::string& info, const std::string& yesInfo,
                                              const std::string& cancelInfo, std::function<void()> okAction,
                                              std::function<void()> noAction);

    // Fills the dialog without opening it; Popup has to follow.
    void InitWithYes(const std::string& info, std::function<void()> okAction, const std::string& button);
    void InitWithYesNo(const std::string& info, const std::string& yesInfo, const std::string& cancelInfo,
                       std::function<void()> okAction, std::function<void()> noAction);

    void OkClicked() { CloseThen(okCallback); }
    void ConfirmClicked() { CloseThen(okCallback); }
    void CloseClicked() { CloseThen(okCallback); }
    void CancelClicked() { CloseThen(noCallback); }
    // The back key gives the answer of the notice's own way out: OK (or its X, which also
    // runs the OK action) on a one-button notice, No on a yes/no question.
    void OnBack() override;

    // Template fields.
    engine::Node* ndTwoButtons = nullptr;
    engine::Node* ndOneButton = nullptr;
    engine::Text* lblYes = nullptr;
    engine::Text* lblNo = nullptr;
    engine::Text* lblOk = nullptr;
    engine::Text* lblTitle = nullptr;
    engine::Text* lblInfo = nullptr;
    engine::Node* btnClose = nullptr;

    std::function<void()> okCallback;
    // Set only by InitWithYesNo; left empty, CancelClicked merely closes the dialog.
    std::function<void()> noCallback;
};

}  // namespace vorbel
