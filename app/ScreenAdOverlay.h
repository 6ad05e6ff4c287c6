#pragma once
// The desktop host's ads on screen: while the host shows an ad, the "Prefabs/AdOverlay"
// template lies over everything (dialogs included) as a node kept across scene loads,
// and its buttons answer the host (skip a video, close a finished ad). Placed banners
// are labelled strips over the top or bottom edge ("Prefabs/AdBanners"), above the
// scene and its dialogs and under the ad overlay; they take no touches. Without an
// overlay the host finishes its ads by itself, as headless runs need; with one that
// does not wait for a player (scripts) the ads show and still end with their countdown.
#include <string>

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

    static constexpr const char* kBannersNodeName = "AdBanners";
    static constexpr const char* kBannersTemplate = "Prefabs/AdBanners";

    explicit ScreenAdOverlay(DesktopHost& host, bool waitsForPlayer = true)
        : host_(host), waitsForPlayer_(waitsForPlayer) {}
    ~ScreenAdOverlay() override;
    ScreenAdOverlay(const ScreenAdOverlay&) = delete;
    ScreenAdOverlay& operator=(const ScreenAdOverlay&) = delete;

    void ShowAd(const DesktopAd& ad) override;
    void UpdateAd(const DesktopAd& ad) override;
    void HideAd() override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner(const std::string& placement) override;
    bool WaitsForPlayer() const override { return waitsForPlayer_; }

    // The overlay's node while an ad shows, or null.
    engine::Node* node() const;
    DesktopHost& host() const { return host_; }

private:
    AdOverlayView* View() const;

    // The strips' node, built on first use and again after a reset took it.
    engine::Node* Banners();
    void ShowBanners();

    DesktopHost& host_;
    bool waitsForPlayer_;
    engine::Ref<engine::Node> node_;
    engine::Ref<engine::Node> banners_;
};

// Puts the overlay on the desktop host the bridge uses (one overlay for the run).
// Returns it, or null when the bridge is on another kind of host.
ScreenAdOverlay* InstallAdOverlay(bool waitsForPlayer = true);

}  // namespace vorbel::app
