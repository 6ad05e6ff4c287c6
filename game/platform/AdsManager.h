#pragma once
// Banner, interstitial and rewarded-video ads. The host shows them; this manager decides
// whether an interstitial may be shown now (a per-placement interval, two 5-second
// guards and a timed block), forwards the host's ad callbacks to its one listener,
// pauses game audio while an ad is on screen and reports the ad analytics. Times are
// milliseconds of the game's wall clock.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "game/core/NodeSingleton.h"
#include "game/core/ports/AdsPort.h"

namespace vorbel {

// Interstitial placements.
enum class AdsPlace : int32_t { Pass = 1, Home = 2, BackGround = 3, Refresh = 4 };

// "pass", "home", "background", "refresh"; "default" for any other value.
std::string AdsPlaceName(AdsPlace place);
// The enumeration's own name for logs ("Pass"); the number for any other value.
std::string AdsPlaceEnumName(AdsPlace place);

struct AdPlaceInfo {
    int32_t interval = 0;      // ms between two interstitials of this placement
    int64_t lastShowTime = 0;  // ms: the last one of this placement started or ended
};

// The host's answers, read from their JSON text (a missing or damaged field keeps its default).
struct InterstitialReturnInfo {
    std::string channelName;
    static InterstitialReturnInfo Parse(const std::string& json);
};
struct VideoReturnInfo {
    bool isSkipped = false;
    static VideoReturnInfo Parse(const std::string& json);
};

class AdsManager : public NodeSingleton<AdsManager>, public AdsPort {
public:
    // Routes the host's ad callbacks here.
    void SingletonInit() override;

    // One AdPlaceInfo per placement with interval defaultAdInteval seconds, counted from now.
    void Init(int32_t defaultAdInteval);
    void SetAdInterval(int32_t interval) override;  // seconds
    void SetAdListener(IAdListener* listener) override { adListener = listener; }

    void ShowBannerAd(const std::string& placement) override;
    void RemoveBannerAd(const std::string& placement) override;
    bool IsShowBannerAds(const std::string& placement);
    bool IsInterstitialAdReady(const std::string& placement);
    bool IsRewardVideoReady();
    bool IsShowNativeAd(const std::string& placement);

    bool CanShowInterstitial(AdsPlace) const { return true; }
    // True: an interstitial was requested and endCallback (may be empty) runs when it
    // ends. False: nothing was shown and endCallback never runs.
    bool ShowInterstitial(AdsPlace place, std::function<void()> endCallback);
    bool IsInterstitialDisabled();
    void DisableInterstitialWithTime(int32_t seconds) override;
    void EnabledInterstitial(bool e) { enabledInterstitialAd = e; }
    void SetInterstitialShowed(AdsPlace place);

    // Requests a video when one is ready; the outcome reaches the listener.
    void ShowRewardVideoAd(const std::string& placement) override;
    // Only ask the host about the native ad; the game shows none.
    void ShowNativeAd(const std::string& placement, float x, float y);
    void RemoveNativeAd(const std::string& placement);

    // --- the host's callbacks
    void OnAdStart();
    void OnAdFinished(const std::string& json);
    void OnShowVideoAdBegin();
    void OnVideoAdFinished(const std::string& json);
    void OnShowVideoAdEnd();

    // --- the ads port
    bool ShowInterstitial(AdPlace place, std::function<void()> onClosed) override;
    bool RewardVideoReady() override { return IsRewardVideoReady(); }
    // The reward manager's CheckAndShowRewardVideo: answered exactly once.
    void ShowRewardVideo(const std::string& rewardName, std::function<void(bool watched)> result) override;

    // Fields, in order.
    std::map<AdsPlace, AdPlaceInfo> adPlaceMap;
    IAdListener* adListener = nullptr;
    int64_t disableInterstitialTime = 0;
    int64_t lastInterstitialTime = 0;
    int64_t lastRewardedTime = 0;
    AdsPlace currentPlace = AdsPlace::Pass;
    bool enabledInterstitialAd = true;
    std::function<void()> interstitialFinishAction;
    bool canResume = false;

private:
    void PauseAudio();
    void ResumeAudio();
    // The host answers a video it could not show with the end of a skipped video and no
    // opening. While another video is open, such an answer belongs to that failed
    // request, not to the video on screen.
    bool IsAnswerOfFailedRequest() const { return videoOpened_ && videoRequests_ > 1; }

    int videoRequests_ = 0;  // videos asked of the host and not ended yet
    bool videoOpened_ = false;
};

}  // namespace vorbel
