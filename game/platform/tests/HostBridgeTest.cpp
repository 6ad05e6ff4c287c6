/*
 * Runs the desktop host and the scripted host through AndroidUtils, where operations and callbacks
 * are named by text. A test sends an operation, lets engine frames or seconds pass so that queued
 * callbacks are delivered, and then compares the texts collected in received, or the files the
 * host left in the data folder. Because answers travel through the main queue, an expected
 * callback shows up in received only after frames have run. Some tests build further hosts on the
 * same folder to see what a later start would read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "HostTestSupport.h"
#include "engine/core/Log.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/ScriptedHost.h"

using namespace vorbel;

namespace {

// Gives the lines without their line ends. A file that cannot be opened gives an empty list, so a
// missing file shows up as a wrong line count in the caller.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The stream is a temporary that closes at the end of the statement, so a host built on the next
// line already finds the whole text. Earlier content of the file is replaced.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Counts how often an ad was put up and taken down. Attaching it also changes how a video ends:
// the host then waits for SkipAd or CloseAd instead of finishing on its own timer.
class RecordingOverlay : public DesktopAdOverlay {
public:
    void ShowAd(const DesktopAd&) override { ++shown; }
    void UpdateAd(const DesktopAd& ad) override { lastLeft = ad.secondsLeft; }
    void HideAd() override { ++hidden; }
    int shown = 0, hidden = 0;
    float lastLeft = -1;
};

}  // namespace

// The desktop host bound through AndroidUtils, as the game uses it.
class DesktopHostTest : public HostTest {
protected:
    void SetUp() override {
        // The base has to run first because it creates dataDir, which the host's constructor
        // takes.
        HostTest::SetUp();
        host = std::make_shared<DesktopHost>(dataDir);
        // The waits in the tests are built on these two lengths: 1.9 and then 0.2 seconds fall on
        // either side of the 2-second video, and 1.1 seconds outlast the 1-second interstitial.
        host->settings().rewardVideoSeconds = 2;
        host->settings().interstitialSeconds = 1;
        // Collects the links the host agrees to open, so no browser starts and a test can compare
        // the exact encoded text.
        host->SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return OpenResult::Opened;
        });
        AndroidUtils::UseHost(host);
        // Only the callbacks named here end up in received. A test that needs another one, such as
        // onFacebookShareResponse, has to record it itself.
        Record({"onShowVideoAdBegin", "onVideoAdFinished", "onShowVideoAdEnd", "onShowInterstitialAdStart",
                "onInterstitialAdFinished", "onRemoteConfigReceived", "onFacebookLoginResponse"});
    }
    AndroidUtils& Bridge() { return AndroidUtils::Instance(); }
    // The same object the bridge uses, kept here so that tests can change its settings and press
    // skip or close.
    std::shared_ptr<DesktopHost> host;
    std::vector<std::string> opened;
};

TEST_F(DesktopHostTest, RewardedVideoWatchedHeadlessAnswersInOrderAfterItsSeconds) {
    ASSERT_EQ(Bridge().CallStaticReturnInt("isRewardVideoReady"), 1);
    Bridge().CallStatic("showRewardVideoAd", {"double_reward"});
    EXPECT_TRUE(received.empty()) << "callbacks arrive through the main queue, never inside the call";
    EXPECT_EQ(Bridge().CallStaticReturnInt("isRewardVideoReady"), 0) << "one ad at a time";
    // 1.9 of the 2 seconds have passed, so only the opening callback may have arrived. The next
    // 0.2 seconds make 2.1 and bring the result and then the closing callback.
    engine::Engine::Get().RunSeconds(1.9f);
    EXPECT_EQ(received, (std::vector<std::string>{"onShowVideoAdBegin"}));
    engine::Engine::Get().RunSeconds(0.2f);
    // The argument is compared as text, so the JSON must come without spaces, exactly as written
    // here.
    EXPECT_EQ(received,
              (std::vector<std::string>{"onShowVideoAdBegin", "onVideoAdFinished:{\"isSkipped\":false}",
                                        "onShowVideoAdEnd"}));
    EXPECT_EQ(Bridge().CallStaticReturnInt("isRewardVideoReady"), 1);
}

TEST_F(DesktopHostTest, RewardedVideoOnTheOverlaySkippedOrWatchedToTheEnd) {
    RecordingOverlay overlay;
    host->SetAdOverlay(&overlay);
    Bridge().CallStatic("showRewardVideoAd", {"revive"});
    // Skipping after 1 of 2 seconds must report isSkipped as true; closing after the full time, as
    // in the second half, must report false.
    engine::Engine::Get().RunSeconds(1.0f);
    host->SkipAd();
    // SkipAd only queues the answer; one frame is needed to deliver it.
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(received,
              (std::vector<std::string>{"onShowVideoAdBegin", "onVideoAdFinished:{\"isSkipped\":true}",
                                        "onShowVideoAdEnd"}));
    received.clear();

    Bridge().CallStatic("showRewardVideoAd", {"revive"});
    // Five seconds are well past the end of the 2-second video, yet with an overlay attached
    // nothing but the opening callback may arrive until CloseAd.
    engine::Engine::Get().RunSeconds(5.0f);
    EXPECT_EQ(received, (std::vector<std::string>{"onShowVideoAdBegin"})) << "the player closes it";
    host->CloseAd();
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(received,
              (std::vector<std::string>{"onShowVideoAdBegin", "onVideoAdFinished:{\"isSkipped\":false}",
                                        "onShowVideoAdEnd"}));
    // One show and one hide for each of the two videos, whether it was skipped or closed.
    EXPECT_EQ(overlay.shown, 2);
    EXPECT_EQ(overlay.hidden, 2);
    // The overlay is a local variable and the fixture's host outlives it, so it must be detached
    // before the test returns or the host would keep a dangling pointer.
    host->SetAdOverlay(nullptr);
}

TEST_F(DesktopHostTest, InterstitialStartsThenFinishesWithItsChannel) {
    Bridge().CallStatic("showInterstitalAd", {"default"});
    engine::Engine::Get().RunSeconds(1.1f);
    EXPECT_EQ(received, (std::vector<std::string>{"onShowInterstitialAdStart",
                                                  "onInterstitialAdFinished:{\"channelName\":\"desktop\"}"}));
}

// Every ad request is answered exactly once; one that cannot be shown gets the answer of
// an ad that closed unwatched on the next frame, without the opening callback.
TEST_F(DesktopHostTest, AdsThatCannotBeShownAreAnsweredAtOnce) {
    // A refused video is answered with two callbacks and a refused interstitial with one, and the
    // refused video counts as skipped so that no reward is due.
    const std::string videoFailed[] = {"onVideoAdFinished:{\"isSkipped\":true}", "onShowVideoAdEnd"};
    const std::string interstitialFailed = "onInterstitialAdFinished:{\"channelName\":\"desktop\"}";
    struct Case {
        const char* name;
        const char* notReady;  // the settings key switched off
        const char* readyOp;
        const char* op;
        std::vector<std::string> answer;
    };
    // The interstitial's readiness is switched off under default, the placement the call passes.
    // The video's is switched off under rewardVideo, although its call passes default as well.
    const Case cases[] = {
        {"no interstitial loaded",
         "default",
         "isInterstitialAdReady",
         "showInterstitalAd",
         {interstitialFailed}},
        {"no video loaded",
         "rewardVideo",
         "isRewardVideoReady",
         "showRewardVideoAd",
         {videoFailed[0], videoFailed[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        host->settings().adReady[c.notReady] = false;
        EXPECT_EQ(Bridge().CallStaticReturnInt(c.readyOp, {"default"}), 0);
        Bridge().CallStatic(c.op, {"default"});
        engine::Engine::Get().RunFrames(1);
        EXPECT_EQ(received, c.answer);
        // Five seconds outlast both kinds of ad, so a late opening callback or a second answer
        // would be caught here.
        engine::Engine::Get().RunSeconds(5);
        EXPECT_EQ(received, c.answer) << "and nothing more";
        EXPECT_EQ(host->currentAd(), nullptr);
        // Switched on again because the next case, and the part after the loop, use the same host.
        host->settings().adReady[c.notReady] = true;
    }

    // While a video shows, a second request of either kind fails at once and the video
    // still ends with its own answer.
    received.clear();
    Bridge().CallStatic("showRewardVideoAd", {"revive"});
    engine::Engine::Get().RunFrames(1);
    Bridge().CallStatic("showInterstitalAd", {"default"});
    Bridge().CallStatic("showRewardVideoAd", {"skin_store"});
    engine::Engine::Get().RunFrames(1);
    // The refusals come in the order of the requests: the interstitial's single answer, then the
    // pair for the second video. There is no second onShowVideoAdBegin.
    EXPECT_EQ(received, (std::vector<std::string>{"onShowVideoAdBegin", interstitialFailed, videoFailed[0],
                                                  videoFailed[1]}));
    // Now the first video has passed its 2 seconds and gives its own result, unskipped, after the
    // answers of the refused requests.
    engine::Engine::Get().RunSeconds(2.1f);
    EXPECT_EQ(received, (std::vector<std::string>{"onShowVideoAdBegin", interstitialFailed, videoFailed[0],
                                                  videoFailed[1], "onVideoAdFinished:{\"isSkipped\":false}",
                                                  "onShowVideoAdEnd"}));
}

TEST_F(DesktopHostTest, BannersThatAreNotReadyDoNotShow) {
    // Readiness is kept for each position: top is off while bottom still shows.
    host->settings().adReady["top"] = false;
    Bridge().CallStatic("showBannerAd", {"top"});
    Bridge().CallStatic("showBannerAd", {"bottom"});
    // Three seconds leave time for a stray callback to arrive; banners must cause none of the
    // recorded ones.
    engine::Engine::Get().RunSeconds(3);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(Bridge().CallStaticReturnInt("isShowBannerAd", {"top"}), 0);
    EXPECT_EQ(Bridge().CallStaticReturnInt("isShowBannerAd", {"bottom"}), 1);
    Bridge().CallStatic("removeBannerAd", {"bottom"});
    EXPECT_EQ(Bridge().CallStaticReturnInt("isShowBannerAd", {"bottom"}), 0);
}

// Scripts switch how ads are answered in the middle of a run; each switch holds from then on.
TEST_F(DesktopHostTest, AdsModeDecidesReadinessAndHowAVideoEnds) {
    struct Case {
        AdsMode mode;
        int ready;
        const char* finished;  // the video's answer, when one is shown
    };
    // None comes first and last, so switching ads off after they were ready is covered too.
    const Case cases[] = {
        {AdsMode::None, 0, nullptr},
        {AdsMode::Skip, 1, "onVideoAdFinished:{\"isSkipped\":true}"},
        {AdsMode::Ready, 1, "onVideoAdFinished:{\"isSkipped\":false}"},
        {AdsMode::None, 0, nullptr},
    };
    for (const Case& c : cases) {
        received.clear();
        host->settings().SetAdsMode(c.mode);
        EXPECT_EQ(Bridge().CallStaticReturnInt("isRewardVideoReady"), c.ready);
        EXPECT_EQ(Bridge().CallStaticReturnInt("isInterstitialAdReady", {"default"}), c.ready);
        Bridge().CallStatic("showBannerAd", {"bottom"});
        EXPECT_EQ(Bridge().CallStaticReturnInt("isShowBannerAd", {"bottom"}), c.ready);
        // Removed so that the next mode is judged by its own request: None after Ready expects 0,
        // which a banner left on screen would spoil.
        Bridge().CallStatic("removeBannerAd", {"bottom"});
        // In mode None there is no result to compare, and a null pointer must not reach the vector
        // of strings below.
        if (!c.finished) continue;
        Bridge().CallStatic("showRewardVideoAd", {"double_reward"});
        engine::Engine::Get().RunSeconds(2.1f);
        EXPECT_EQ(received, (std::vector<std::string>{"onShowVideoAdBegin", c.finished, "onShowVideoAdEnd"}));
    }
}

TEST_F(DesktopHostTest, DeviceIdIsMadeOnceAndKept) {
    std::string id = Bridge().CallStaticReturnStr("getDeviceId");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Bridge().CallStaticReturnStr("getDeviceId"), id);
    // A second host on the same folder plays the part of the next start of the game.
    DesktopHost again(dataDir);
    EXPECT_EQ(again.DeviceId(), id) << "a later run reads the stored id";
    // The stored text is not a valid id, so the host built next has to reject it and make a new
    // one, again 32 characters long and different from the first.
    WriteFile(dataDir + "/" + DesktopHost::kDeviceIdFile, "not an id\n");
    DesktopHost damaged(dataDir);
    std::string fresh = damaged.DeviceId();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, id);
}

TEST_F(DesktopHostTest, SettingsFileIsCreatedWithDefaultsAndReadBack) {
    // The fixture's host was built on an empty folder, so a file found here was written by the
    // host itself.
    auto text = engine::Paths::ReadFile(dataDir + "/host-settings.json");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"isPad\": false"), std::string::npos);
    EXPECT_EQ(Bridge().CallStaticReturnInt("isPad"), 0);
    EXPECT_EQ(Bridge().CallStaticReturnInt("isNotchScreen"), 0);
    EXPECT_TRUE(host->IsNetworkReachable());

    // Covers a changed value, a key the host does not know, which must do no harm, and keys left
    // out.
    WriteFile(dataDir + "/host-settings.json", R"({"isPad": true, "networkReachable": false, "unknown": 1})");
    DesktopHost reread(dataDir);
    EXPECT_EQ(reread.CallReturnInt("isPad", {}), 1);
    EXPECT_FALSE(reread.IsNetworkReachable());
    // 5 is the host's own default; the 2 from SetUp was set only on the fixture's host.
    EXPECT_EQ(reread.settings().rewardVideoSeconds, 5.0f) << "missing keys keep their defaults";

    WriteFile(dataDir + "/host-settings.json", "{ damaged");
    // The capture has to exist before the host is built, or a message logged while reading the
    // file would be missed.
    engine::LogCapture log;
    DesktopHost damaged(dataDir);
    // Back to the default 0, although the file before this one said true.
    EXPECT_EQ(damaged.CallReturnInt("isPad", {}), 0);
    EXPECT_TRUE(log.Contains("not a JSON object"));
    EXPECT_EQ(*engine::Paths::ReadFile(dataDir + "/host-settings.json"), "{ damaged")
        << "left for the developer";
}

TEST_F(DesktopHostTest, RemoteConfigIsReadOnTheFirstFrameAndAnnounced) {
    WriteFile(dataDir + "/remote-config.json", R"({"level_group": "b", "interval": 50, "off": null})");
    DesktopHost fresh(dataDir);
    // The host lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // bridge can hold the host without destroying it.
    AndroidUtils::UseHost(std::shared_ptr<DesktopHost>(&fresh, [](DesktopHost*) {}));
    EXPECT_EQ(Bridge().CallStaticReturnInt("isRemoteConfigReady"), 0);
    // The file is read in the first frame, and the second leaves room for the queued announcement.
    engine::Engine::Get().RunFrames(2);
    EXPECT_EQ(Bridge().CallStaticReturnInt("isRemoteConfigReady"), 1);
    EXPECT_EQ(Bridge().CallStaticReturnStr("getRemoteConfig", {"level_group"}), "b");
    // Values are handed over as text: the number 50 becomes "50", and null becomes an empty
    // string.
    EXPECT_EQ(Bridge().CallStaticReturnStr("getRemoteConfig", {"interval"}), "50");
    EXPECT_EQ(Bridge().CallStaticReturnStr("getRemoteConfig", {"off"}), "");
    EXPECT_EQ(received, (std::vector<std::string>{"onRemoteConfigReceived"}));
    // The bridge must let go of the local host before it is destroyed at the end of the test.
    AndroidUtils::UseHost(host);
}

TEST_F(DesktopHostTest, DamagedRemoteConfigIsNeverReady) {
    WriteFile(dataDir + "/remote-config.json", "[1, 2");
    DesktopHost fresh(dataDir);
    // This host is not bound to AndroidUtils, so the test drives its first tick by hand.
    fresh.Tick(0.1f);
    EXPECT_EQ(fresh.CallReturnInt("isRemoteConfigReady", {}), 0);
}

TEST_F(DesktopHostTest, AnalyticsAndNotificationsAreKeptInTheDataFolder) {
    Bridge().CallStatic("trackEvent", {"LevelWin", R"({"id":"3"})"});
    Bridge().CallStatic("trackEvent", {"ShareStart", "{}"});
    // Parameters that are not JSON must not lose the event; they are stored as a plain string.
    Bridge().CallStatic("trackEvent", {"Odd", "not json"});
    auto lines = Lines(dataDir + "/analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "LevelWin");
    EXPECT_EQ(first["params"]["id"], "3");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"], "not json");

    // The arguments are the delay in seconds, the text, the title and a number stored as badge.
    Bridge().CallStatic("scheduleNotification",
                        {3600, "Daily Bonus is ready, come to claim it!", "Vorbel", 1});
    Bridge().CallStatic("scheduleNotification", {25920, "tip", "Vorbel", 2});
    auto pending =
        nlohmann::json::parse(*engine::Paths::ReadFile(dataDir + "/notifications.json"))["pending"];
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0]["delay"], 3600);
    EXPECT_EQ(pending[1]["badge"], 2);
    Bridge().CallStatic("unscheduleNotification");
    // The file is read again because pending is only a parsed copy. After unscheduling, the list
    // must still be there but empty.
    pending = nlohmann::json::parse(*engine::Paths::ReadFile(dataDir + "/notifications.json"))["pending"];
    EXPECT_TRUE(pending.empty());
}

TEST_F(DesktopHostTest, LinksAreEncodedAndHostileOnesAreNotOpened) {
    // Passed on raw, the &cc= in the address would add a second recipient. Encoded, & becomes %26,
    // = becomes %3D and @ becomes %40, so it stays part of one address; the line break in the body
    // becomes %0A.
    Bridge().CallStatic("sendEmail", {"a@b.org&cc=x@y.org", "Hi there", "line 1\nline 2"});
    Bridge().CallStatic("openApplicationMarket", {"org.example.vorbel"});
    // A package name with option and shell characters opens nothing, and neither does the file
    // link below, so only the first two calls appear in opened.
    Bridge().CallStatic("openApplicationMarket", {"--help; rm -rf /"});
    Bridge().CallStatic("facebookShare", {"file:///etc/passwd", "", "msg"});
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "mailto:a%40b.org%26cc%3Dx%40y.org?subject=Hi%20there&body=line%201%0Aline%202",
                          "https://vorbel.example.org/app/org.example.vorbel"}));
    // Recording after the call is early enough, because the answer waits in the queue until the
    // next frame.
    Record({"onFacebookShareResponse"});
    engine::Engine::Get().RunFrames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].find("\"success\":false"), std::string::npos);
}

// A known scheme alone is not enough: an https link with a space or a line break is refused as
// well, and so is text without a scheme, such as -h.
TEST(UrlOpenerTest, OnlyKnownSchemesWithoutSpacesOrControlsAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {{"https://vorbel.example.org/x?a=1", true},
                 {"http://x.org", true},
                 {"mailto:a%40b.org", true},
                 {"file:///etc/passwd", false},
                 {"-h", false},
                 {"https://x.org/a b", false},
                 {"https://x.org/\n--x", false},
                 {"javascript:alert(1)", false}};
    for (const auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST_F(DesktopHostTest, SignInFailsUnlessATestIdentityIsSet) {
    Bridge().CallStatic("facebookLogin");
    engine::Engine::Get().RunFrames(1);
    ASSERT_EQ(received.size(), 1u);
    // An entry has the form method:argument and the method name holds no colon, so the JSON starts
    // just after the first one.
    auto answer = nlohmann::json::parse(received[0].substr(received[0].find(':') + 1));
    EXPECT_FALSE(answer["success"].get<bool>());
    received.clear();

    // Set on the running host, the identity already counts for the next login; no new host is
    // needed.
    host->settings().testIdentity = HostTestIdentity{"42", "test-token", "t@example.org", "Tess"};
    Bridge().CallStatic("facebookLogin");
    engine::Engine::Get().RunFrames(1);
    ASSERT_EQ(received.size(), 1u);
    answer = nlohmann::json::parse(received[0].substr(received[0].find(':') + 1));
    EXPECT_TRUE(answer["success"].get<bool>());
    EXPECT_EQ(answer["id"], "42");
    EXPECT_EQ(answer["name"], "Tess");
}

// The scripted host behind AndroidUtils.
class ScriptedHostTest : public HostTest {
protected:
    // No callback is recorded by default here; each test names the ones it waits for.
    void SetUp() override {
        HostTest::SetUp();
        host = std::make_shared<ScriptedHost>();
        AndroidUtils::UseHost(host);
    }
    std::shared_ptr<ScriptedHost> host;
};

TEST_F(ScriptedHostTest, RecordsEveryCallAndAnswersFromItsTable) {
    host->SetIntAnswer("isPad", 1);
    host->SetStrAnswer("getVersion", "9.9");
    auto& bridge = AndroidUtils::Instance();
    bridge.CallStatic("scheduleNotification", {3600, "text", "title", 1});
    EXPECT_EQ(bridge.CallStaticReturnInt("isPad"), 1);
    // No answer was set for this operation, so the table gives 0.
    EXPECT_EQ(bridge.CallStaticReturnInt("isNotchScreen"), 0);
    EXPECT_EQ(bridge.CallStaticReturnStr("getVersion"), "9.9");
    // One plain call and three questions, kept in the order they were made; the indexes below rely
    // on that order.
    ASSERT_EQ(host->calls().size(), 4u);
    // The description puts text in quotes and leaves numbers bare, so 3600 and "3600" can be told
    // apart.
    EXPECT_EQ(DescribeHostCall(host->calls()[0].op, host->calls()[0].args),
              "scheduleNotification(3600, \"text\", \"title\", 1)");
    EXPECT_EQ(host->calls()[1].kind, ScriptedHost::CallKind::Int);
    EXPECT_EQ(host->CountOf("isPad"), 1);
    ASSERT_TRUE(host->Last("getVersion"));
}

TEST_F(ScriptedHostTest, FiredCallbacksReachTheirHandlerOnTheMainThreadOnly) {
    Record({"onVideoAdFinished"});
    engine::LogCapture log;
    AndroidUtils::Instance();  // binds the sink
    host->Fire("onVideoAdFinished", R"({"isSkipped":true})");
    // A callback without a handler must end in a log line and must not disturb the one queued
    // before it.
    host->Fire("onNobodyListens", "x");
    EXPECT_TRUE(received.empty());
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(received, (std::vector<std::string>{R"(onVideoAdFinished:{"isSkipped":true})"}));
    EXPECT_TRUE(log.Contains("no handler for onNobodyListens"));
}

TEST_F(ScriptedHostTest, AnAnswerAfterTheReceiverIsGoneIsDroppedWithALogLine) {
    Record({"onShowVideoAdEnd"});
    AndroidUtils::Instance();
    host->Fire("onShowVideoAdEnd");
    // The node goes away after the callback was queued but before it is delivered. The handler is
    // still registered, yet it must not run without the node.
    engine::Node::DestroyImmediate(NativeCallBack::Find()->node());
    engine::LogCapture log;
    engine::Engine::Get().RunFrames(1);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(log.Contains("no NativeCallBack node"));
}
