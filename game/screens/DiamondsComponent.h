#pragma once
// A diamond counter: shows the profile's balance and counts up or down to the new one
// whenever it changes.
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace vorbel {

struct TTEvent;

class DiamondsComponent : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void OnDiamondsClicked();

    // Template field.
    engine::Text* lblDiamond = nullptr;

private:
    void OnUpdateDiamonds(TTEvent& e);
    bool listening_ = false;
};

}  // namespace vorbel
