#pragma once
// The first-level help: two steps, switching every GUIDE_STEP seconds, each with its
// pictures and tip (the template draws the pull back from the ball on the first, the
// release and the flight on the second). The control node turns one way and then the
// other with the steps; the template shows nothing on it.
#include "game/shell/Dialog.h"

namespace engine {
class Text;
class Trail;
}  // namespace engine

namespace vorbel {

class HelpComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/HelpView";
    static constexpr float GUIDE_STEP = 3.0f;       // seconds per guide step
    static constexpr float TURN_SPEED = 200.0f;     // degrees per second
    static constexpr float WIDE_RATIO = 16.0f / 9;  // screen height / width the trails are made for

    // The page index has no effect: there is one guide.
    static HelpComponent* CreateAndPop(int index);

    void Start() override;
    void Update(float dt) override;

    // Flips the turning direction, shows the hands and the tip of the new step and
    // schedules the next step.
    void ShowGuideStep();
    void OnCloseClicked();

    // Template fields.
    engine::Node* ndControl = nullptr;
    engine::Node* ndLeftUp = nullptr;
    engine::Node* ndLeftDown = nullptr;
    engine::Node* ndRightUp = nullptr;
    engine::Node* ndRightDown = nullptr;
    engine::Text* lblTips = nullptr;
    engine::Trail* redTail = nullptr;
    engine::Trail* blueTail = nullptr;
    bool leftRotation = false;
};

// The name the play scene opens the help dialog by.
using VorbelHelpComponent = HelpComponent;

}  // namespace vorbel
