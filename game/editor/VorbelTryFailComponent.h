#pragma once
// Opens when a try of the level is lost or given up: retry, or go back to editing.
#include <functional>

#include "game/shell/Dialog.h"

namespace vorbel {

class VorbelTryFailComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/Editor/TryFailView";

    static VorbelTryFailComponent* CreateAndPop(std::function<void()> retryAction,
                                                std::function<void()> continueAction);
    void InitWith(std::function<void()> retryAction, std::function<void()> continueAction);

    void RetryClicked();
    void ContinueClicked();
    // Closing goes back to editing as continue does: the try is over either way.
    void OnCloseClicked();
    void OnBack() override { OnCloseClicked(); }

    std::function<void()> continueAction;
    std::function<void()> retryAction;
};

}  // namespace vorbel
