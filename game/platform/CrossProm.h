#pragma once
// A promotion banner: shows the cached animated picture of a random promoted title when
// promotion is open and the player's level allows it, and opens that title's store page
// when pressed. Anything missing or unreadable hides the banner.
#include <optional>

#include "engine/scene/Component.h"
#include "game/platform/CrossRecords.h"

namespace engine {
class AnimatedImage;
}

namespace vorbel {

class CrossProm : public engine::Component {
public:
    void Start() override;
    void OnAdsClicked();

    // Template field: the view that plays the picture.
    engine::AnimatedImage* animImage = nullptr;

    CrossLocalCfg cfg;
    std::optional<CrossLocalItem> shownItem;

private:
    void Hide();
};

}  // namespace vorbel
