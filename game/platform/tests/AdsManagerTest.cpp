/*
 * Drives the ads manager, and the native ad component with it, against a scripted host and a clock
 * moved by hand. A test typically advances the clock, makes a request or fires a host callback,
 * then checks the return value, the calls the host recorded, the analytics events and what the
 * listener heard. Callbacks are drained from the main queue as soon as they are fired, so their
 * effects are visible on the next line.
 */
#include <gtest/gtest.h>

#include <memory>

#include "HostTestSupport.h"
#include "engine/core/Log.h"
#include "game/core/AppConstant.h"
#include "game/core/TTEventDispatcher.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/ClockPort.h"
#include "game/core/ports/NotAvailable.h"
#include "game/platform/AdsManager.h"
#include "game/platform/NativeAdsComponent.h"
#include "game/platform/ScriptedHost.h"
#include "game/shell/AudioPlayer.h"

using namespace vorbel;

namespace {

// Time stands still until a test moves it, so each limit can be checked to the millisecond.
class SetClock : public ClockPort {
public:
    int64_t NowMs() override { return now; }
    // Far above the intervals used here, so a last-shown time of 0 counts as long ago.
    int64_t now = 1'000'000'000;
};

// Keeps events in the order they were sent, so tests can compare both their names and their
// parameters.
class RecordingAnalytics : public NoAnalytics {
public:
    void TrackEvent(const std::string& name, const EventParams& params, bool) override {
        events.push_back({name, params});
    }
    std::vector<std::pair<std::string, EventParams>> events;
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }
};

// Writes each callback as a short text into one list, so a single comparison covers which
// callbacks came, with what values and in what order.
class RecordingListener : public IAdListener {
public:
    void OnRewardedVideoFinished(bool rewarded) override {
        heard.push_back(rewarded ? "finished:rewarded" : "finished:skipped");
    }
    void OnInterstitialAdEnd(const std::string& channel) override {
        heard.push_back("interstitialEnd:" + channel);
    }
    void OnShowVideoAdBegin() override { heard.push_back("begin"); }
    void OnShowVideoAdEnd() override { heard.push_back("end"); }
    std::vector<std::string> heard;
};

}  // namespace

// The ads manager over a scripted host, with the clock, analytics and listener of the test.
class AdsManagerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        host = std::make_shared<ScriptedHost>();
        // Both kinds of ad are ready by default, so a refusal comes from a timing or state rule
        // unless a test changes these answers.
        host->SetIntAnswer("isInterstitialAdReady", 1);
        host->SetIntAnswer("isRewardVideoReady", 1);
        AndroidUtils::UseHost(host);
        ads().SetAdListener(&listener);
        // Seconds here, milliseconds in the tests: each placement waits 50'000 ms, counted from
        // this moment.
        ads().Init(50);
    }
    AdsManager& ads() { return AdsManager::Instance(); }
    void Advance(int64_t ms) { clock.now += ms; }
    // Delivers the host's callbacks the way they reach the game: through the main queue.
    void Fire(const std::string& method, const std::string& arg = "") {
        host->Fire(method, arg);
        // Without draining, the callback would still be queued when the test checks its effect.
        engine::TaskQueue::Main().Drain();
    }
    bool Pass() { return ads().ShowInterstitial(AdsPlace::Pass, nullptr); }
    // Plays a whole video: request, opening, result, end. The clock does not move meanwhile, so
    // the video ends at the time it was asked for.
    void WatchVideo(bool skipped) {
        ads().ShowRewardVideoAd("StoreMan");
        Fire("onShowVideoAdBegin");
        Fire("onVideoAdFinished", skipped ? R"({"isSkipped":true})" : R"({"isSkipped":false})");
        Fire("onShowVideoAdEnd");
    }

    SetClock clock;
    RecordingAnalytics analytics;
    RecordingListener listener;
    // Members are destroyed in reverse order, so declaring the services after the clock and
    // analytics makes them let go before those objects die.
    ScopedService<ClockPort> clockService{clock};
    ScopedService<AnalyticsPort> analyticsService{analytics};
    std::shared_ptr<ScriptedHost> host;
};

// The rules an interstitial request passes, step by step, with the time of each request.
TEST_F(AdsManagerTest, InterstitialRulesInOrder) {
    struct Case {
        const char* what;
        int64_t advanceMs;
        AdsPlace place;
        bool shown;
        const char* logged;  // "" when the refusal is silent or the ad is shown
    };
    const Case cases[] = {
        {"right after Init, one interval to wait", 0, AdsPlace::Pass, false, ",current interval:0"},
        {"1 ms short of the interval", 49'999, AdsPlace::Pass, false, ""},
        {"a full interval after start-up", 1, AdsPlace::Pass, true,
         "AdsManager showInterstitial place:Pass showed"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // The advances add up: the requests come 0, 49'999 and 50'000 ms after Init.
        Advance(c.advanceMs);
        EXPECT_EQ(ads().ShowInterstitial(c.place, nullptr), c.shown) << c.what;
        // An empty text skips the log check, so those cases rest on the return value alone.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what << "\n" << log.Text();
        }
    }
    EXPECT_EQ(host->CountOf("showInterstitalAd"), 1);
    // The host is given "default" while analytics reports the placement as "pass"; the two names
    // are independent.
    EXPECT_EQ(HostArgText(host->Last("showInterstitalAd")->args, 0), "default");
    ASSERT_EQ(analytics.Names(), std::vector<std::string>{"WatchISSourceStart"});
    EXPECT_EQ(analytics.events[0].second, (AnalyticsPort::EventParams{{"name", "pass"}, {"game", "Vorbel"}}));
    EXPECT_FALSE(Pass()) << "no second interstitial while one is on screen";
}

TEST_F(AdsManagerTest, FiveSecondsBetweenInterstitialsAcrossPlacements) {
    Advance(50'000);
    ASSERT_TRUE(Pass());
    Fire("onInterstitialAdFinished", R"({"channelName":"net"})");
    {
        engine::LogCapture log;
        // Home has now waited 54'999 ms, longer than its own 50 s, so the refusal must come from
        // the rule shared by all placements.
        Advance(4'999);
        EXPECT_FALSE(ads().ShowInterstitial(AdsPlace::Home, nullptr));
        EXPECT_TRUE(log.Contains("AdsManager showInterstitial interval less than 5 seconds")) << log.Text();
    }
    Advance(1);
    EXPECT_TRUE(ads().ShowInterstitial(AdsPlace::Home, nullptr)) << "at 5000 ms the rule passes";
}

TEST_F(AdsManagerTest, InterstitialEndRunsItsCallbackOnceAndCountsTheIntervalFromTheEnd) {
    Advance(50'000);
    int ended = 0;
    ASSERT_TRUE(ads().ShowInterstitial(AdsPlace::Pass, [&] { ++ended; }));
    // Separates the request from the end, so the checks below can tell which of the two restarts
    // the interval.
    Advance(3'000);
    Fire("onShowInterstitialAdStart");
    Fire("onInterstitialAdFinished", R"({"channelName":"net"})");
    // A repeated end does not run the callback again, although the listener and analytics hear
    // both.
    Fire("onInterstitialAdFinished", R"({"channelName":"net"})");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ads().adPlaceMap[AdsPlace::Pass].lastShowTime, clock.now);
    EXPECT_TRUE(ads().enabledInterstitialAd);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"interstitialEnd:net", "interstitialEnd:net"}));
    EXPECT_EQ(analytics.Names(),
              (std::vector<std::string>{"WatchISSourceStart", "WatchISSourceEnd", "WatchISSourceEnd"}));
    // 49'999 ms after the end is 52'999 ms after the request, so a refusal here proves that the
    // interval no longer runs from the request.
    Advance(49'999);
    EXPECT_FALSE(Pass()) << "the interval counts again from the end";
    Advance(1);
    EXPECT_TRUE(Pass());
}

TEST_F(AdsManagerTest, NoInterstitialLoadedIsReportedWithTheDeviceFacts) {
    host->SetIntAnswer("isInterstitialAdReady", 0);
    // With the interval waited out, the missing ad is what stops the request.
    Advance(50'000);
    engine::LogCapture log;
    EXPECT_FALSE(Pass());
    EXPECT_TRUE(log.Contains("AdsManager showInterstitial place:Pass, ad not ready"));
    ASSERT_EQ(analytics.Names(), std::vector<std::string>{"WatchISNotPrepared"});
    const auto& params = analytics.events[0].second;
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0], EventParam("name", "pass"));
    // For the three device facts the test fixes the keys and their order, not the values.
    EXPECT_EQ(params[1].key, "region");
    EXPECT_EQ(params[2].key, "language");
    EXPECT_EQ(params[3].key, "model");
    EXPECT_EQ(host->CountOf("showInterstitalAd"), 0);
}

TEST_F(AdsManagerTest, ARewardedVideoBlocksInterstitialsForTenSeconds) {
    // Past the placement's 50 s, so the interval cannot be what refuses the requests below.
    Advance(60'000);
    WatchVideo(false);
    engine::LogCapture log;
    // The video ended at 60'000 ms after Init, so this request comes at 69'999 and the next at
    // 70'000, where the block is over.
    Advance(9'999);
    EXPECT_FALSE(Pass()) << "the timed block";
    EXPECT_FALSE(log.Contains("showInterstitial place")) << "refused silently";
    Advance(1);
    EXPECT_TRUE(Pass());

    // With the block shortened, the 5-second rule against the video's end decides.
    WatchVideo(false);
    ads().disableInterstitialTime = 0;
    Advance(4'999);
    // The interstitial shown 4'999 ms ago would be refused by its own interval and by the rule
    // between interstitials. Zeroing both times removes those reasons and leaves the one about the
    // video.
    ads().adPlaceMap[AdsPlace::Pass].lastShowTime = 0;
    ads().lastInterstitialTime = 0;
    log.Clear();
    EXPECT_FALSE(Pass());
    EXPECT_TRUE(log.Contains("AdsManager showInterstitial rewarded video disable interstitial 5 seconds"));
}

TEST_F(AdsManagerTest, SetAdIntervalKeepsWhenEachPlacementLastShowed) {
    const int64_t start = clock.now;
    Advance(10'000);
    // Given in seconds and stored in milliseconds, as the check of 20'000 shows.
    ads().SetAdInterval(20);
    for (const auto& [place, info] : ads().adPlaceMap) {
        EXPECT_EQ(info.interval, 20'000);
        EXPECT_EQ(info.lastShowTime, start);
    }
    // The requests come 19'999 and 20'000 ms after Init. Had the new interval restarted the wait,
    // the second would be refused until 30'000.
    Advance(9'999);
    EXPECT_FALSE(Pass());
    Advance(1);
    EXPECT_TRUE(Pass());
}

TEST_F(AdsManagerTest, PlacementNames) {
    // The values are cast from int so that 0 and 7, which have no name of their own, can be tried
    // as well.
    const std::pair<int, const char*> cases[] = {{1, "pass"},    {2, "home"},    {3, "background"},
                                                 {4, "refresh"}, {0, "default"}, {7, "default"}};
    for (const auto& [value, name] : cases)
        EXPECT_EQ(AdsPlaceName(static_cast<AdsPlace>(value)), name) << value;
}

TEST_F(AdsManagerTest, VideoCallbacksReachTheListenerInOrder) {
    WatchVideo(true);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"begin", "finished:skipped", "end"}));
    EXPECT_EQ(ads().lastRewardedTime, clock.now);
    EXPECT_TRUE(ads().enabledInterstitialAd);
    // Two separate states: the flag is on again because no ad is on screen, yet the timed block
    // after the video still holds.
    EXPECT_TRUE(ads().IsInterstitialDisabled());
    EXPECT_EQ(HostArgText(host->Last("showRewardVideoAd")->args, 0), "StoreMan");

    host->SetIntAnswer("isRewardVideoReady", 0);
    // Clears the recorded calls but keeps the scripted answers, so the count below starts from
    // zero.
    host->ClearCalls();
    ads().ShowRewardVideoAd("StoreMan");
    EXPECT_EQ(host->CountOf("showRewardVideoAd"), 0) << "no video requested while none is ready";
    // A request that never reached the host gets no end callback, so it must not leave
    // interstitials switched off.
    EXPECT_TRUE(ads().enabledInterstitialAd);
}

// A host answers a request it could not show with a skipped video's end and no opening;
// while a video is open that answer must not end the video on screen.
TEST_F(AdsManagerTest, TheAnswerToAFailedSecondRequestDoesNotEndTheOpenVideo) {
    ads().ShowRewardVideoAd("StoreMan");
    Fire("onShowVideoAdBegin");
    ads().ShowRewardVideoAd("StoreMan");
    Fire("onVideoAdFinished", R"({"isSkipped":true})");
    Fire("onShowVideoAdEnd");
    // Both callbacks of the failed request are swallowed: the listener hears neither its result
    // nor its end.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"begin"});
    EXPECT_FALSE(ads().enabledInterstitialAd) << "the first video is still on screen";

    // The next pair belongs to the video on screen and passes through, which shows that just one
    // answer was held back.
    Fire("onVideoAdFinished", R"({"isSkipped":false})");
    Fire("onShowVideoAdEnd");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"begin", "finished:rewarded", "end"}));
    EXPECT_TRUE(ads().enabledInterstitialAd);

    // A lone request that fails is answered as usual, so its caller hears the end.
    listener.heard.clear();
    ads().ShowRewardVideoAd("StoreMan");
    // No opening came first, so no video is on screen to protect.
    Fire("onVideoAdFinished", R"({"isSkipped":true})");
    Fire("onShowVideoAdEnd");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"finished:skipped", "end"}));
}

TEST_F(AdsManagerTest, DamagedHostAnswersKeepTheirDefaults) {
    // Text that is not JSON leaves the field empty, and a value of the wrong type leaves it false.
    // The last check shows that a proper boolean is read.
    EXPECT_EQ(InterstitialReturnInfo::Parse("not json").channelName, "");
    EXPECT_FALSE(VideoReturnInfo::Parse(R"({"isSkipped":"yes"})").isSkipped);
    EXPECT_TRUE(VideoReturnInfo::Parse(R"({"isSkipped":true})").isSkipped);
}

TEST_F(AdsManagerTest, BannersAskTheHostFirst) {
    ads().ShowBannerAd("top");
    EXPECT_EQ(host->CountOf("showBannerAd"), 1);
    // Until now this query had no scripted answer and returned 0, meaning no banner, so the first
    // request went through.
    host->SetIntAnswer("isShowBannerAd", 1);
    ads().ShowBannerAd("top");
    EXPECT_EQ(host->CountOf("showBannerAd"), 1) << "a banner already showing is not asked for again";
    ads().RemoveBannerAd("top");
    EXPECT_EQ(HostArgText(host->Last("removeBannerAd")->args, 0), "top");
}

// The native ad placement is asked for while no dialog covers the screen: removed on
// each opening, asked for again only when the last dialog has closed.
TEST_F(AdsManagerTest, NativeAdsFollowTheDialogs) {
    auto* holder = engine::Node::Create("NativeAds");
    auto* native = holder->AddComponent<NativeAdsComponent>();
    native->offsetY = 40;
    // The component's Start runs within this frame; before it nothing has been asked of the host.
    engine::Engine::Get().RunFrames(1);
    // Requests and removals both reach the host under this one operation, so either raises the
    // count by one.
    EXPECT_EQ(host->CountOf("isShowNativeAd"), 1) << "asked for when it starts";
    EXPECT_EQ(HostArgText(host->Last("isShowNativeAd")->args, 0), "ads");

    TTEventDispatcher& bus = TTEventDispatcher::Instance();
    // Each number is the running total after the step, starting from the 1 left by Start.
    const std::pair<const std::string*, int> steps[] = {
        {&AppConstant::DialogPoped, 2},   // removed
        {&AppConstant::DialogPoped, 3},   // removed
        {&AppConstant::DialogClosed, 3},  // one dialog still open: nothing
        {&AppConstant::DialogClosed, 4},  // the last closed: asked for again
    };
    for (const auto& [event, calls] : steps) {
        bus.DispatchEvent(*event);
        EXPECT_EQ(host->CountOf("isShowNativeAd"), calls) << *event;
    }
    EXPECT_EQ(native->popedCount, 0);
    engine::Node::Destroy(holder);
    // OnDestroy has run by the end of this frame, and its removal is the fifth call.
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(host->CountOf("isShowNativeAd"), 5) << "removed when it goes";
    // A listener left behind would take the dialog count below zero and ask for the ad again,
    // making a sixth call.
    bus.DispatchEvent(AppConstant::DialogClosed);
    EXPECT_EQ(host->CountOf("isShowNativeAd"), 5) << "no longer listening";
}

// Audio is paused while an ad is on screen and resumed after it, only when sound
// effects are switched on.
TEST_F(AdsManagerTest, AudioIsPausedAroundAdsWhenEffectsAreOn) {
    // Both rounds share one manager, so the second also shows that nothing carries over from the
    // first.
    for (bool effectsOn : {true, false}) {
        SCOPED_TRACE(effectsOn ? "effects on" : "effects off");
        AudioPlayer::Instance().SetEffectOn(effectsOn);
        ads().ShowRewardVideoAd("StoreMan");
        Fire("onShowVideoAdBegin");
        // canResume is set when the ad opens and follows the effects setting; the end of the ad
        // clears it in both rounds.
        EXPECT_EQ(ads().canResume, effectsOn);
        Fire("onVideoAdFinished", R"({"isSkipped":false})");
        Fire("onShowVideoAdEnd");
        EXPECT_FALSE(ads().canResume);

        // Long enough for both waits: the 10 s block after the video and the 50 s interval, which
        // in the second round runs from the first round's interstitial.
        Advance(60'000);
        ASSERT_TRUE(Pass());
        Fire("onShowInterstitialAdStart");
        EXPECT_EQ(ads().canResume, effectsOn);
        Fire("onInterstitialAdFinished", R"({"channelName":"net"})");
        EXPECT_FALSE(ads().canResume);
    }
}
