#pragma once
// The reward dialog: what the player gets (an icon and an amount such as "+70") and an
// OK button; the caller grants the reward when it closes. A second form offers the
// reward for a rewarded video and tells the caller whether it was watched.
#include <functional>
#include <string>

#include "game/data/ConfigRecords.h"
#include "game/shell/Dialog.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vorbel {

class GetItemComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/GetItemView";
    static constexpr const char* kWatchAdsTemplate = "Prefabs/BoxView";

    using EndAction = std::function<void(bool watched)>;

    static GetItemComponent* CreateAndPop(const SpriteRef& sprite, const std::string& count,
                                          EndAction endAction, float spriteScale = 1);
    static GetItemComponent* CreateAndPopWatchAds(const SpriteRef& sprite, const std::string& desc,
                                                  const std::string& buttonDesc, float spriteScale,
                                                  const std::string& rewardName, EndAction endAction,
                                                  const std::string& audioName);

    void InitWith(const SpriteRef& sprite, const std::string& count, EndAction endAction, float spriteScale,
                  const std::string& audioName);

    void OkClicked();
    void CloseClicked();
    void OnWatchAdsClicked();
    // Closes through the dialog stack, then runs endAction(watched).
    void Close() override;
    void OnBack() override { Close(); }
    // Closed by the dialog stack alone (the back key): the caller still gets its answer,
    // so a reward waiting for this dialog is granted. Not while the scene is being left.
    void OnDestroy() override;

    // Template fields, in order.
    engine::Text* itemCount = nullptr;
    engine::Image* itemImage = nullptr;
    engine::Text* buttonText = nullptr;
    EndAction endAction;
    bool watched = false;
    std::string rewardName;
};

}  // namespace vorbel
