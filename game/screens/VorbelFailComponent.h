#pragma once
// The dialog after a lost attempt: skip the level (for a rewarded video, or for diamonds
// when no video is ready), use a hint for the retry, restart, or close. Half a second
// after it opens, level progression may offer an item for the retry on top of it.
#include <functional>

#include "game/core/ItemType.h"
#include "game/shell/Dialog.h"

namespace engine {
class Text;
}

namespace vorbel {

class VorbelFailComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/FailView";
    static constexpr float kItemOfferDelay = 0.5f;

    static VorbelFailComponent* CreateAndPop(int levelId, bool hasThorn, std::function<void()> restart,
                                             std::function<void(ItemType)> itemCallback);
    void InitWith(int levelId, bool hasThorn, std::function<void()> restart,
                  std::function<void(ItemType)> callback);

    void OnSkipClicked();
    void OnSkipDiamondsClicked();
    void OnHintClicked();
    void OnRestartClicked();
    void OnCloseClicked();
    // The top banner this dialog placed goes with it, however it is closed.
    void OnDestroy() override;

    // Template fields, in order.
    engine::Node* ndSkipWatchAds = nullptr;
    engine::Node* ndSkipDiamonds = nullptr;
    engine::Text* lblSkipDiamonds = nullptr;
    std::function<void()> restartCallback;
    std::function<void(ItemType)> itemCallback;

private:
    void OfferItem(int levelId, bool hasThorn);
    // Closes, then hands item to the caller (taken out first: closing destroys this).
    void CloseWithItem(ItemType item);
    bool bannerShown_ = false;
};

}  // namespace vorbel
