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

class AdsPort {
public:
    virtual ~AdsPort() = default;
    // True when an interstitial is shown; onClosed then runs once it closes. False:
    // none was shown and onClosed is not called.
    virtual bool ShowInterstitial(AdPlace place, std::function<void()> onClosed) = 0;
    virtual void RemoveBannerAd(const std::string& where) = 0;
    virtual void SetAdInterval(int32_t seconds) = 0;
    virtual bool RewardVideoReady() = 0;
    // result runs exactly once: true when the video was watched to the end.
    virtual void ShowRewardVideo(const std::string& rewardName, std::function<void(bool watched)> result) = 0;

    static AdsPort& NotAvailable();
};

inline AdsPort& Ads() {
    return Service<AdsPort>::Get();
}

}  // namespace vorbel
