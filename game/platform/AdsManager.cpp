/*
 * Gates interstitials by time and by one shared flag, and turns the host's named callbacks into
 * listener calls, audio changes and analytics. Init has to fill adPlaceMap before ShowInterstitial
 * can grant anything. A granted request clears enabledInterstitialAd and keeps its place and
 * callback until OnAdFinished uses them and sets the flag again. A rewarded video clears the same
 * flag in ShowRewardVideoAd and gives it back in OnShowVideoAdEnd, which also starts the waits
 * that hold off the next interstitial.
 */
#include "game/platform/AdsManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/AppConstant.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/ClockPort.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/DeviceLocale.h"
#include "game/platform/NativeCallBack.h"
#include "game/progression/StoreMan.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

namespace {
using Json = nlohmann::json;

int64_t Now() {
    return Clock().NowMs();
}

constexpr int64_t kGuardMs = 4999;  // the two 5-second guards refuse up to and including this
}  // namespace

std::string AdsPlaceName(AdsPlace place) {
    switch (place) {
        case AdsPlace::Pass:
            return "pass";
        case AdsPlace::Home:
            return "home";
        case AdsPlace::BackGround:
            return "background";
        case AdsPlace::Refresh:
            return "refresh";
    }
    return "default";
}

std::string AdsPlaceEnumName(AdsPlace place) {
    switch (place) {
        case AdsPlace::Pass:
            return "Pass";
        case AdsPlace::Home:
            return "Home";
        case AdsPlace::BackGround:
            return "BackGround";
        case AdsPlace::Refresh:
            return "Refresh";
    }
    return std::to_string(static_cast<int32_t>(place));
}

InterstitialReturnInfo InterstitialReturnInfo::Parse(const std::string& json) {
    InterstitialReturnInfo info;
    // With exceptions turned off, damaged text gives a discarded value that is not an object, so
    // the defaults are returned instead of an error.
    Json j = Json::parse(json, nullptr, false);
    if (j.is_object())
        if (auto it = j.find("channelName"); it != j.end() && it->is_string()) info.channelName = *it;
    return info;
}

VideoReturnInfo VideoReturnInfo::Parse(const std::string& json) {
    VideoReturnInfo info;
    Json j = Json::parse(json, nullptr, false);
    if (j.is_object())
        if (auto it = j.find("isSkipped"); it != j.end() && it->is_boolean()) info.isSkipped = *it;
    return info;
}

void AdsManager::SingletonInit() {
    // The handlers find the live manager at each call (a new one after an engine reset).
    NativeCallBack::SetHandler("onShowInterstitialAdStart",
                               [](const std::string&) { Instance().OnAdStart(); });
    NativeCallBack::SetHandler("onInterstitialAdFinished",
                               [](const std::string& arg) { Instance().OnAdFinished(arg); });
    NativeCallBack::SetHandler("onShowVideoAdBegin",
                               [](const std::string&) { Instance().OnShowVideoAdBegin(); });
    NativeCallBack::SetHandler("onVideoAdFinished",
                               [](const std::string& arg) { Instance().OnVideoAdFinished(arg); });
    NativeCallBack::SetHandler("onShowVideoAdEnd", [](const std::string&) { Instance().OnShowVideoAdEnd(); });
}

// lastShowTime starts at now, so even the first interstitial of a placement waits a full interval:
// with 60, requests are refused until 60000 ms after this call. Calling it again restarts the wait
// of all four placements.
void AdsManager::Init(int32_t defaultAdInteval) {
    const int64_t now = Now();
    for (AdsPlace place : {AdsPlace::Pass, AdsPlace::Home, AdsPlace::BackGround, AdsPlace::Refresh})
        adPlaceMap[place] = AdPlaceInfo{defaultAdInteval * 1000, now};
}

void AdsManager::SetAdInterval(int32_t interval) {
    // The start of the running wait is kept, so a new interval applies to it at once. Before Init
    // the map is empty and this changes nothing.
    for (auto& [place, info] : adPlaceMap) info.interval = interval * 1000;
}

// ------------------------------------------------------------------ banners and readiness

void AdsManager::ShowBannerAd(const std::string& placement) {
    if (IsShowBannerAds(placement)) return;
    AndroidUtils::Instance().CallStatic("showBannerAd", {placement});
}

void AdsManager::RemoveBannerAd(const std::string& placement) {
    AndroidUtils::Instance().CallStatic("removeBannerAd", {placement});
}

bool AdsManager::IsShowBannerAds(const std::string& placement) {
    return AndroidUtils::Instance().CallStaticReturnInt("isShowBannerAd", {placement}) > 0;
}

bool AdsManager::IsInterstitialAdReady(const std::string& placement) {
    return AndroidUtils::Instance().CallStaticReturnInt("isInterstitialAdReady", {placement}) > 0;
}

bool AdsManager::IsRewardVideoReady() {
    return AndroidUtils::Instance().CallStaticReturnInt("isRewardVideoReady") > 0;
}

bool AdsManager::IsShowNativeAd(const std::string& placement) {
    return AndroidUtils::Instance().CallStaticReturnInt("isShowNativeAd", {placement}) > 0;
}

void AdsManager::ShowNativeAd(const std::string& placement, float, float) {
    IsShowNativeAd(placement);
}

void AdsManager::RemoveNativeAd(const std::string& placement) {
    IsShowNativeAd(placement);
}

// ------------------------------------------------------------------ interstitials

bool AdsManager::IsInterstitialDisabled() {
    return disableInterstitialTime - Now() > 0;
}

void AdsManager::DisableInterstitialWithTime(int32_t seconds) {
    // The new end replaces the old one even when it is earlier: a 10-second call made during a
    // 60-second block shortens it. Zero or a negative number ends the block. The cast widens
    // before multiplying so that large values do not overflow.
    disableInterstitialTime = Now() + static_cast<int64_t>(seconds) * 1000;
}

void AdsManager::SetInterstitialShowed(AdsPlace place) {
    auto it = adPlaceMap.find(place);
    if (it != adPlaceMap.end()) it->second.lastShowTime = Now();
}

bool AdsManager::ShowInterstitial(AdsPlace place, std::function<void()> endCallback) {
    const int64_t now = Now();
    // The flag is down from the moment an interstitial or a rewarded video is requested until its
    // end is reported, which keeps a second ad from being asked for meanwhile.
    if (!enabledInterstitialAd || IsInterstitialDisabled()) return false;
    auto it = adPlaceMap.find(place);
    if (it == adPlaceMap.end()) {
        // Placements are made by Init; without one there is no interval to respect.
        engine::Log::Warning("AdsManager showInterstitial place:" + AdsPlaceEnumName(place) +
                             ", no interval set");
        return false;
    }
    AdPlaceInfo& info = it->second;
    const std::string name = AdsPlaceEnumName(place);
    engine::Log::Info("AdsManager showInterstitial place:" + name +
                      ", interval:" + std::to_string(info.interval) +
                      ",current interval:" + std::to_string(now - info.lastShowTime));
    // A wait equal to the interval is enough: with 60000, a difference of 59999 is refused and
    // 60000 passes. This comes before the readiness check so that the not-prepared event is
    // tracked just for placements that were due.
    if (now - info.lastShowTime < info.interval) return false;
    if (!IsInterstitialAdReady("default")) {
        const DeviceLocale& device = CurrentDeviceLocale();
        Analytics().TrackEvent("WatchISNotPrepared",
                               {{"name", AdsPlaceName(place)},
                                {"region", device.region},
                                {"language", device.language},
                                {"model", device.model}},
                               false);
        engine::Log::Info("AdsManager showInterstitial place:" + name + ", ad not ready");
        return false;
    }
    // This guard spans placements, while the interval above is per placement. After Pass is
    // granted at 100000, Home is refused up to 104999 even if its own interval has run out, and
    // may go on from 105000.
    if (now - lastInterstitialTime <= kGuardMs) {
        engine::Log::Info("AdsManager showInterstitial interval less than 5 seconds");
        return false;
    }
    // OnShowVideoAdEnd also sets a 10-second block, which normally refuses first. This guard still
    // holds if a later DisableInterstitialWithTime call has shortened that block.
    if (now - lastRewardedTime <= kGuardMs) {
        engine::Log::Info("AdsManager showInterstitial rewarded video disable interstitial 5 seconds");
        return false;
    }
    // From here the request is granted. The times, place, flag and callback are all stored before
    // the host is called, because OnAdFinished relies on them.
    info.lastShowTime = now;
    engine::Log::Info("AdsManager showInterstitial place:" + name + " showed");
    lastInterstitialTime = now;
    currentPlace = place;
    Analytics().TrackEvent("WatchISSourceStart",
                           {{"name", AdsPlaceName(place)}, {"game", AppConstant::CurrentGameName}}, false);
    enabledInterstitialAd = false;
    interstitialFinishAction = std::move(endCallback);
    AndroidUtils::Instance().CallStatic("showInterstitalAd", {std::string("default")});
    return true;
}

void AdsManager::OnAdStart() {
    PauseAudio();
}

void AdsManager::OnAdFinished(const std::string& json) {
    const InterstitialReturnInfo info = InterstitialReturnInfo::Parse(json);
    engine::Log::Info("channel :" + info.channelName + " show interstitial ads finished");
    if (adListener) adListener->OnInterstitialAdEnd(info.channelName);
    // The callback is moved out and the member emptied before it runs, so a repeated finish report
    // cannot run it twice. The explicit null is needed because a moved-from std::function has an
    // unspecified state.
    std::function<void()> action = std::move(interstitialFinishAction);
    interstitialFinishAction = nullptr;
    // The flag is still down here, so a callback that asks for another interstitial is refused
    // unless it raises the flag itself.
    if (action) action();
    // Restarts the placement's interval from the end of the ad: granted at 100 s and closed at 130
    // s with a 60-second interval, the next is due at 190 s, not 160 s.
    SetInterstitialShowed(currentPlace);
    Analytics().TrackEvent("WatchISSourceEnd",
                           {{"name", AdsPlaceName(currentPlace)}, {"game", AppConstant::CurrentGameName}},
                           false);
    enabledInterstitialAd = true;
    ResumeAudio();
}

// ------------------------------------------------------------------ rewarded videos

void AdsManager::ShowRewardVideoAd(const std::string& placement) {
    // When no video is ready the listener hears nothing and the interstitial flag stays as it was.
    if (!IsRewardVideoReady()) return;
    enabledInterstitialAd = false;
    ++videoRequests_;
    AndroidUtils::Instance().CallStatic("showRewardVideoAd", {placement});
}

void AdsManager::OnShowVideoAdBegin() {
    videoOpened_ = true;
    engine::Log::Info("AdsManager OnShowVideoAdBegin");
    if (adListener) {
        engine::Log::Info("AdsManager OnShowVideoAdBegin 2");
        adListener->OnShowVideoAdBegin();
    }
    PauseAudio();
}

void AdsManager::OnVideoAdFinished(const std::string& json) {
    engine::Log::Info("NativeCallBack OnVideoAdFinished");
    // The count is left alone here because OnShowVideoAdEnd makes the same test for the same
    // answer and needs to find it unchanged.
    if (IsAnswerOfFailedRequest()) {
        engine::Log::Info("AdsManager: a video request that was not shown ended; the open video goes on");
        return;
    }
    const VideoReturnInfo info = VideoReturnInfo::Parse(json);
    if (adListener) adListener->OnRewardedVideoFinished(!info.isSkipped);
}

void AdsManager::OnShowVideoAdEnd() {
    engine::Log::Info("AdsManager OnShowVideoAdEnd");
    if (IsAnswerOfFailedRequest()) {
        // With one video open and a second request that fails, the count is 2, so this end lowers
        // it to 1 and leaves flag, audio and listener alone. The open video's own end then finds 1
        // and takes the full path below.
        --videoRequests_;
        return;
    }
    // An end that arrives without a counted request must not push the count below zero, or later
    // failed requests would go unrecognised.
    if (videoRequests_ > 0) --videoRequests_;
    videoOpened_ = false;
    if (adListener) adListener->OnShowVideoAdEnd();
    enabledInterstitialAd = true;
    DisableInterstitialWithTime(10);
    lastRewardedTime = Now();
    ResumeAudio();
}

// ------------------------------------------------------------------ audio around ads

void AdsManager::PauseAudio() {
    // canResume records whether this pause stopped anything. IsEffectOn decides for effects and
    // music together: when it is off, nothing is paused and ResumeAudio will leave the music as it
    // is.
    canResume = false;
    AudioPlayer& audio = AudioPlayer::Instance();
    if (!audio.IsEffectOn()) return;
    canResume = true;
    audio.StopAllEffects();
    audio.PauseMusics();
}

void AdsManager::ResumeAudio() {
    if (canResume) AudioPlayer::Instance().ResumeMusics();
    // Cleared after use, so a second end without a new pause does not resume the music again.
    canResume = false;
}

// ------------------------------------------------------------------ the ads port

bool AdsManager::ShowInterstitial(AdPlace place, std::function<void()> onClosed) {
    // Maps the port's own enumeration to this manager's placements. A value without a mapping
    // returns false and onClosed does not run.
    switch (place) {
        case AdPlace::Pass:
            return ShowInterstitial(AdsPlace::Pass, std::move(onClosed));
    }
    return false;
}

void AdsManager::ShowRewardVideo(const std::string& rewardName, std::function<void(bool watched)> result) {
    // The reward manager answers the request from the video's outcome, so it must be the
    // one that hears it (also after an engine reset made both anew).
    StoreMan& store = StoreMan::Instance();
    if (adListener != &store) SetAdListener(&store);
    store.CheckAndShowRewardVideo(rewardName, std::move(result));
}

}  // namespace vorbel
