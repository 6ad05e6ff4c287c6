#pragma once
// One chest of the key box: closed until a key opens it; what it holds is drawn only
// then. Skins and items are granted at once, diamonds are counted for the room's payout.
#include <optional>

#include "engine/scene/Component.h"
#include "game/data/ConfigRecords.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vorbel {

class BoxItemComponent : public engine::Component {
public:
    static constexpr float kSkinIconDrop = 20;  // a skin has no count line; its icon sits lower

    void InitWith(std::optional<BoxConfig> data, int index);
    void BoxClicked();
    void PlayFlyBoxAnim();

    // Template fields, in order.
    engine::Node* ndItem = nullptr;
    engine::Node* ndBox = nullptr;
    engine::Image* sprItem = nullptr;
    engine::Text* lbCount = nullptr;
    std::optional<BoxConfig> data;
    bool opened = false;
    int index = 0;
};

}  // namespace vorbel
