#pragma once
// The picture of a simulated ad: a full-screen dark layer that takes every touch, a panel
// with the ad's title, a countdown of the seconds left with a progress bar, "Skip" while
// a rewarded video runs and "Close" once the countdown is over. Built from the template
// "Prefabs/AdOverlay"; the buttons only report the player's choice (ScreenAdOverlay
// answers the host).
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/PointerTarget.h"
#include "game/platform/DesktopHost.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace vorbel::app {

class AdOverlayView : public engine::Component, public engine::PointerTarget {
public:
    static constexpr const char* kTemplate = "Prefabs/AdOverlay";

    // Sets the title and the buttons for a new ad, then shows its countdown.
    void Show(const DesktopAd& ad);
    // The countdown and the buttons as the ad stands now (each frame).
    void Refresh(const DesktopAd& ad);

    void SkipClicked();
    void CloseClicked();

    // The player's choices, set by the owner.
    std::function<void()> onSkip;
    std::function<void()> onClose;

    // Template fields.
    engine::Text* lblTitle = nullptr;
    engine::Text* lblInfo = nullptr;
    engine::Text* lblCountdown = nullptr;
    engine::Image* imgProgress = nullptr;
    engine::Node* btnSkip = nullptr;
    engine::Node* btnClose = nullptr;

    // The seconds on the countdown (rounded up), -1 before the first refresh.
    int shownSeconds() const { return shownSeconds_; }

private:
    int shownSeconds_ = -1;
};

// Registers "AdOverlayView" for node templates.
void RegisterAdOverlayComponents();

}  // namespace vorbel::app
