#pragma once
// Interstitials, banners and rewarded videos. Not installed, no ad is ever ready: an
// interstitial is not shown (the caller goes on at once) and a rewarded video answers
// "not watched" at once, so every request gets its one answer.
#include <cstdint>
#include <functional>
#include <string>

#include "game/core/Service.h"

namespace vorbel {

enum class AdPlace { Pass };

// Hears how the host's ads end: the one listener of the ads service (the reward manager).
class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void OnRewardedVideoFinished(bool isRewarded) = 0;
    virtual void OnInterstitialAdEnd(const std::string& channelName) = 0;
    virtual void OnShowVideoAdBegin() = 0;
    virtual void OnShowVideoAdEnd() = 0;
};

class AdsPort {
public:
    virtual ~AdsPort() = default;
    // True when an interstitial is shown; onClosed then runs once it closes. False:
    // none was shown and onClosed is not called.
    virtual bool ShowInterstitial(AdPlace place, std::function<void()> onClosed) = 0;
    virtual void ShowBannerAd(const std::string& where) = 0;
    virtual void RemoveBannerAd(const std::string& where) = 0;
    virtual void SetAdInterval(int32_t seconds) = 0;
    // No interstitial for the next seconds (the player is away signing in).
    virtual void DisableInterstitialWithTime(int32_t seconds) = 0;
    virtual bool RewardVideoReady() = 0;
    // result runs exactly once: true when the video was watched to the end.
    virtual void ShowRewardVideo(const std::string& rewardName, std::function<void(bool watched)> result) = 0;

    // The video itself, for the listener that answers ShowRewardVideo: its outcome reaches
    // only the listener. Does nothing while no video is ready.
    virtual void ShowRewardVideoAd(const std::string& placement) = 0;
    // The one listener (null: none); a later one replaces it.
    virtual void SetAdListener(IAdListener* listener) = 0;

    static AdsPort& NotAvailable();
};

inline AdsPort& Ads() {
    return Service<AdsPort>::Get();
}

}  // namespace vorbel
