#pragma once
// The native part of the desktop build. Device facts come from the settings file, data
// the phone would send away (analytics, notifications) is kept in files in the data
// folder, links open in the desktop's browser, and ads are simulated: an ad is a
// countdown in frame time that the player watches or skips, answered with the same
// callbacks, in the same order, as the phone's host.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "game/platform/HostBridge.h"
#include "game/platform/HostSettings.h"
#include "game/platform/UrlOpener.h"

namespace vorbel {

// An ad on screen.
struct DesktopAd {
    enum class Kind { Interstitial, RewardVideo };
    Kind kind = Kind::Interstitial;
    std::string placement;
    float duration = 0;
    float secondsLeft = 0;
    bool CanClose() const { return secondsLeft <= 0; }
};

// What draws the ads on screen (the window build, scripts); without one, an ad completes
// by itself when its countdown ends.
class DesktopAdOverlay {
public:
    virtual ~DesktopAdOverlay() = default;
    virtual void ShowAd(const DesktopAd& ad) = 0;
    // Each frame while the ad is up (the countdown text).
    virtual void UpdateAd(const DesktopAd& ad) = 0;
    virtual void HideAd() = 0;
    // A banner placement ("top", "bottom") is placed or removed.
    virtual void ShowBanner(const std::string& /*placement*/) {}
    virtual void HideBanner(const std::string& /*placement*/) {}
    // False when nobody is there to press Skip or Close (scripts): the ad then completes
    // by itself when its countdown ends, as without an overlay.
    virtual bool WaitsForPlayer() const { return true; }
};

class DesktopHost : public HostBridge {
public:
    // Files live in dataDir (default: the data folder). The opener may be replaced (tests).
    explicit DesktopHost(std::string dataDir = {});
    ~DesktopHost() override;

    void Call(const std::string& op, const HostArgs& args) override;
    std::string CallReturnStr(const std::string& op, const HostArgs& args) override;
    int32_t CallReturnInt(const std::string& op, const HostArgs& args) override;
    bool IsNetworkReachable() const override { return settings_.networkReachable; }
    int SystemMemoryMB() const override;
    void Tick(float seconds) override;

    HostSettings& settings() { return settings_; }
    void SetUrlOpener(std::function<OpenResult(const std::string& url)> opener) {
        opener_ = std::move(opener);
    }
    // The banners already placed are shown on the new overlay.
    void SetAdOverlay(DesktopAdOverlay* overlay);
    const std::set<std::string>& banners() const { return banners_; }

    // The ad now on screen, or null.
    const DesktopAd* currentAd() const { return ad_.get(); }
    // The player's choices on the overlay: skip a video early, close a finished ad.
    void SkipAd();
    void CloseAd();

    std::string DeviceId();
    const std::string& dataDir() const { return dataDir_; }
    int vibrations() const { return vibrations_; }

    // File names in the data folder.
    static constexpr const char* kSettingsFile = "host-settings.json";
    static constexpr const char* kDeviceIdFile = "host-device-id";
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kRemoteConfigFile = "remote-config.json";
    static constexpr const char* kNotificationsFile = "notifications.json";

private:
    std::string PathOf(const char* file) const { return dataDir_ + "/" + file; }
    void ReadRemoteConfig();
    void TrackEvent(const std::string& name, const std::string& params);
    void ScheduleNotification(const HostArgs& args);
    void UnscheduleNotifications();
    void Open(const std::string& what, const std::string& url);
    void ShowAd(DesktopAd::Kind kind, const std::string& placement);
    void AnswerNotShown(DesktopAd::Kind kind);
    void EmitAdEnd(DesktopAd::Kind kind, bool skipped);
    void FinishAd(bool skipped);
    void FacebookLogin();
    void FacebookShare(const HostArgs& args);

    std::string dataDir_;
    HostSettings settings_;
    std::string deviceId_;
    bool remoteConfigRead_ = false;
    bool remoteConfigReady_ = false;
    std::map<std::string, std::string> remoteConfig_;
    std::set<std::string> banners_;
    std::unique_ptr<DesktopAd> ad_;
    DesktopAdOverlay* overlay_ = nullptr;
    std::function<OpenResult(const std::string&)> opener_;
    int vibrations_ = 0;
};

}  // namespace vorbel
