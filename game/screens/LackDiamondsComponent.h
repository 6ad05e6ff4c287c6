#pragma once
// Too few diamonds: offers the diamonds of one rewarded video. The bottom banner shows
// while it is open.
#include <functional>

#include "game/shell/Dialog.h"

namespace engine {
class Text;
}

namespace vorbel {

class LackDiamondsComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/LackDiamondsView";

    static LackDiamondsComponent* CreateAndPop(std::function<void()> action);
    void InitWith(std::function<void()> action);

    // Asks for the "lack_diamonds" video; a watched one shows the reward dialog, pays
    // when that closes, then closes this dialog.
    void OkClicked();
    void CloseClicked();
    // Runs endAction first, then closes through the dialog stack.
    void Close() override;
    // The back key closes it the same way, so the caller always hears the end.
    void OnBack() override { Close(); }
    void OnDestroy() override;

    // Template fields, in order.
    engine::Text* diamondText = nullptr;
    std::function<void()> endAction;

private:
    bool bannerShown_ = false;
};

}  // namespace vorbel
