#pragma once
// The desktop host's ads on screen: while the host shows an ad, the "Prefabs/AdOverlay"
// template lies over everything (dialogs included) as a node kept across scene loads,
// and its buttons answer the host (skip a video, close a finished ad). Without it the
// host finishes its ads by itself, as headless runs need.
#include "engine/scene/Object.h"
#include "game/platform/DesktopHost.h"

namespace engine {
class Node;
}

namespace vorbel::app {

class AdOverlayView;

class ScreenAdOverlay : public DesktopAdOverlay {
public:
    static constexpr const char* kNodeName = "AdOverlay";

    explicit ScreenAdOverlay(DesktopHost& host) : host_(host) {}
    ~ScreenAdOverlay() override;
    ScreenAdOverlay(const ScreenAdOverlay&) = delete;
    ScreenAdOverlay& operator=(const ScreenAdOverlay&) = delete;

    void ShowAd(const DesktopAd& ad) override;
    void UpdateAd(const DesktopAd& ad) override;
    void HideAd() override;

    // The overlay's node while an ad shows, or null.
    engine::Node* node() const;
    DesktopHost& host() const { return host_; }

private:
    AdOverlayView* View() const;

    DesktopHost& host_;
    engine::Ref<engine::Node> node_;
};

// Puts the overlay on the desktop host the bridge uses (one overlay for the run).
// Returns it, or null when the bridge is on another kind of host.
ScreenAdOverlay* InstallAdOverlay();

}  // namespace vorbel::app
