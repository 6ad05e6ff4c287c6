#pragma once
// A button showing the icon of another title of the catalogue, changing every 3 s;
// pressing it enters that title. Shown only while the catalogue's cross switch is on.
#include "engine/scene/Component.h"
#include "game/platform/AppsMan.h"

namespace engine {
class Image;
}

namespace vorbel {

class ImportComponent : public engine::Component {
public:
    static constexpr float kChangeSeconds = 3;

    void Start() override;
    void Update(float dt) override;
    void Stop() { stopped = true; }
    void ClickIcon();

    // Template field.
    engine::Image* icon = nullptr;

    float elapsed = 0;
    float lastChange = 0;
    PromCfg current;
    bool stopped = false;

private:
    void PickIcon();
};

// Enters a title of the catalogue other than excludeAppName (set on the template).
class PlayerOtherComponent : public engine::Component {
public:
    void PlayOtherClicked();

    AppName excludeAppName = AppName::None;
};

}  // namespace vorbel
