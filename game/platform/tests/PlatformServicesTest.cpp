// The thin managers over the host: what each sends to the host, and what comes back.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "HostTestSupport.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "game/core/GameSettings.h"
#include "game/core/ports/ClockPort.h"
#include "game/core/ports/NotAvailable.h"
#include "game/core/tests/FakeDialogs.h"
#include "game/data/Constant.h"
#include "game/platform/AnalyseManager.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/NotificationManager.h"
#include "game/platform/RemoteConfigManager.h"
#include "game/platform/ScriptedHost.h"
#include "game/platform/ShareComponent.h"

using namespace vorbel;

namespace {

struct TrackedEvent {
    std::string name;
    AnalyticsPort::EventParams params;
};

// Keeps the name and parameters of each event and drops the third argument; the rest of the port
// comes from NoAnalytics.
class RecordingAnalytics : public NoAnalytics {
public:
    void TrackEvent(const std::string& name, const EventParams& params, bool) override {
        events.push_back({name, params});
    }
    std::vector<TrackedEvent> events;
};

// Time stands still until a test changes now, so stamps and due times can be compared exactly.
class FixedClock : public ClockPort {
public:
    int64_t NowMs() override { return now; }
    int64_t now = 1'767'268'800'000;
};

}  // namespace

class PlatformServicesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        UseGameEngineSettings();  // the game's asset folder, for its text table
        host = std::make_shared<ScriptedHost>();
        AndroidUtils::UseHost(host);
        // The tests compare English texts word for word, so a table that does not load stops the
        // test here.
        ASSERT_TRUE(engine::Localization::Get().SetLanguage("en"));
    }
    // Describes the latest call of an operation. If there was none, the result is "no " and the
    // name, so a failed comparison says so and no null pointer is read.
    std::string HostCall(const std::string& op) const {
        const ScriptedHost::HostCall* call = host->Last(op);
        return call ? DescribeHostCall(call->op, call->args) : "no " + op;
    }
    std::shared_ptr<ScriptedHost> host;
};

TEST_F(PlatformServicesTest, EventParametersAreSentAsTextInTheOrderAdded) {
    // Values go out as JSON text whatever their type: the number 12 becomes "12" in quotes, a
    // quote inside a value is escaped, and an event without parameters sends {}.
    struct Case {
        const char* name;
        AnalyticsPort::EventParams params;
        const char* json;
    } cases[] = {
        {"ShareStart", {}, "{}"},
        {"LevelWin", {{"id", 12}}, R"({"id":"12"})"},
        {"EnterChallenge", {{"place", "level_list"}}, R"({"place":"level_list"})"},
        // Not sorted by key: the order they were added in.
        {"WatchISNotPrepared",
         {{"name", "pass"}, {"region", "DE"}, {"language", "de"}, {"model", "desk \"top\""}},
         R"({"name":"pass","region":"DE","language":"de","model":"desk \"top\""})"},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        AnalyseManager::Instance().TrackEvent(c.name, c.params, false);
        const ScriptedHost::HostCall* call = host->Last("trackEvent");
        ASSERT_TRUE(call) << c.name;
        EXPECT_EQ(HostArgText(call->args, 0), c.name);
        EXPECT_EQ(HostArgText(call->args, 1), c.json) << c.name;
        EXPECT_TRUE(log.Contains(std::string("trackEvent:") + c.name + ",param:" + c.json)) << c.name;
    }
    AnalyseManager::Instance().TrackLoginEvent();
    EXPECT_EQ(host->CountOf("trackLogin"), 1);
}

TEST_F(PlatformServicesTest, GoingToTheBackgroundSchedulesTheDailyBonusAndFourteenReminders) {
    // With no time left, the bonus entry falls back to one hour, 3600 seconds.
    const auto schedule = NotificationManager::HideSchedule(0);
    ASSERT_EQ(schedule.size(), 15u);
    const std::string title = engine::Localization::Get().Text("app_name");
    EXPECT_EQ(schedule[0], (LocalNotification{3600, "Daily Bonus is ready, come to claim it!", title, 1}));
    // In days of 86400 seconds: 0.3, then 1 to 10, then 15, 20 and 30.
    const int32_t delays[] = {25920,  86400,  172800, 259200, 345600,  432000,  518400,
                              604800, 691200, 777600, 864000, 1296000, 1728000, 2592000};
    for (int i = 0; i < 14; ++i) {
        // Entry 0 is the daily bonus with id 1, so reminder i sits at index i + 1 and has id i +
        // 2: ids 2 to 15.
        const LocalNotification& n = schedule[static_cast<size_t>(i) + 1];
        EXPECT_EQ(n.delaySeconds, delays[i]) << "reminder " << i;
        EXPECT_EQ(n.id, i + 2) << "reminder " << i;
        EXPECT_EQ(n.title, title);
        // Six texts numbered from 1 take turns: reminder 5 uses noti_tips6 and reminder 6 uses
        // noti_tips1 again.
        EXPECT_EQ(n.text, engine::Localization::Get().Text("noti_tips" + std::to_string(i % 6 + 1)));
        // A text that still begins with noti_tips would be the key itself, so the reminder would
        // show the player a key.
        EXPECT_NE(n.text.rfind("noti_tips", 0), 0u) << "the table has no text for reminder " << i;
    }
    // Reminder 6 has the first text again, with badge 8.
    EXPECT_EQ(schedule[7].text, schedule[1].text);
    EXPECT_EQ(schedule[7].id, 8);
}

TEST_F(PlatformServicesTest, TheDailyBonusNotificationComesInAnHourAtTheEarliest) {
    // The delay is the larger of the time left and 3600 seconds. The cases lie around that limit:
    // 3600 stays 3600, 3601 stays 3601, and a negative time also gives 3600.
    const struct {
        int64_t left;
        int32_t delay;
    } cases[] = {{-86400, 3600}, {0, 3600},    {100, 3600},   {3600, 3600},
                 {3601, 3601},   {7200, 7200}, {86400, 86400}};
    for (const auto& c : cases)
        EXPECT_EQ(NotificationManager::HideSchedule(c.left)[0].delaySeconds, c.delay) << c.left;
}

TEST_F(PlatformServicesTest, TheScheduleReachesTheHostAndUnscheduleRemovesEverything) {
    NotificationManager::Instance().ScheduleHideNotifications(7200);
    ASSERT_EQ(host->CountOf("scheduleNotification"), 15);
    // The bonus must be the first call the host receives, with the 7200 seconds passed in, as that
    // is more than an hour.
    EXPECT_EQ(DescribeHostCall(host->calls()[0].op, host->calls()[0].args),
              R"(scheduleNotification(7200, "Daily Bonus is ready, come to claim it!", "Vorbel", 1))");
    // The last call is reminder 13: 30 days, with id 15 as its fourth argument.
    EXPECT_EQ(HostArgInt(host->Last("scheduleNotification")->args, 0), 2592000);
    EXPECT_EQ(HostArgInt(host->Last("scheduleNotification")->args, 3), 15);
    NotificationManager::Instance().UnscheduleNotification();
    EXPECT_EQ(host->CountOf("unscheduleNotification"), 1);
}

TEST_F(PlatformServicesTest, RemoteValuesArriveThroughTheHostAndRunTheLatestCallback) {
    // TearDown clears the callback handlers, so the manager has to be connected again in the test
    // that needs it.
    RemoteConfigManager::ListenToHost();
    RemoteConfigManager& remote = RemoteConfigManager::Instance();
    int first = 0, second = 0;
    remote.SetRemoteConfigReceivedCallback([&] { ++first; });
    // Both setters fill the same single slot, so this replaces the callback set one line earlier
    // and first stays 0.
    remote.OnReceived([&] { ++second; });
    AndroidUtils::Instance();  // binds the host's callbacks
    host->Fire("onRemoteConfigReceived");
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // The announcement alone does not make the values ready; Ready asks the host, whose table
    // still answers 0.
    EXPECT_FALSE(remote.Ready());
    host->SetIntAnswer("isRemoteConfigReady", 1);
    host->SetStrAnswer("getRemoteConfig", "b");
    EXPECT_TRUE(remote.Ready());
    EXPECT_EQ(remote.Value("daily"), "b");
    EXPECT_EQ(HostCall("getRemoteConfig"), R"(getRemoteConfig("daily"))");
    host->SetStrAnswer("getRemoteConfig", "");
    EXPECT_EQ(remote.Value("daily"), std::nullopt) << "an empty value is not set";
}

TEST_F(PlatformServicesTest, SharingTellsThePlayerAndTracksHowItWent) {
    // Only a boolean true counts as success. The text "yes" is a failure with an empty reason,
    // because there is no message to take it from, and an answer that is not JSON gets a fixed
    // reason.
    struct Case {
        const char* answer;
        const char* event;
        AnalyticsPort::EventParams params;
        const char* notice;
    } cases[] = {
        {R"({"success":true,"message":""})", "ShareSuccess", {}, "Share Success"},
        {R"({"success":false,"message":"no network"})",
         "ShareFailed",
         {{"reason", "no network"}},
         "Share Failed"},
        {R"({"success":"yes"})", "ShareFailed", {{"reason", ""}}, "Share Failed"},
        {"not json", "ShareFailed", {{"reason", "malformed answer"}}, "Share Failed"},
    };
    for (const Case& c : cases) {
        RecordingAnalytics analytics;
        FakeDialogs dialogs;
        // The services are declared after the fakes, so they are released first and never refer to
        // a destroyed fake.
        ScopedService<AnalyticsPort> a(analytics);
        ScopedService<DialogPort> d(dialogs);
        // The host is shared by all cases, so old calls are dropped before this share is examined.
        host->ClearCalls();
        ShareComponent share;
        share.ShareClicked();
        EXPECT_EQ(HostCall("facebookShare"),
                  DescribeHostCall("facebookShare",
                                   {Constant::ShareUrl, ShareComponent::ScreenshotPath(), "#Vorbel"}));
        EXPECT_NE(ShareComponent::ScreenshotPath().find("/Screenshot.png"), std::string::npos);
        host->Fire("onFacebookShareResponse", c.answer);
        engine::Engine::Get().RunFrames(1);
        // Stops the test before the indexes below could run past the end: one event for the start
        // and one for the result.
        ASSERT_EQ(analytics.events.size(), 2u) << c.answer;
        EXPECT_EQ(analytics.events[0].name, "ShareStart");
        EXPECT_TRUE(analytics.events[0].params.empty());
        EXPECT_EQ(analytics.events[1].name, c.event) << c.answer;
        EXPECT_EQ(analytics.events[1].params, c.params) << c.answer;
        EXPECT_EQ(dialogs.notices, std::vector<std::string>{c.notice}) << c.answer;
        // The answer is used once: a late second one changes nothing.
        host->Fire("onFacebookShareResponse", c.answer);
        engine::Engine::Get().RunFrames(1);
        EXPECT_EQ(analytics.events.size(), 2u) << c.answer;
    }
}

TEST_F(PlatformServicesTest, TheDesktopHostKeepsEventsInOrderAndStampsThemWithTheGameClock) {
    FixedClock clock;
    ScopedService<ClockPort> useClock(clock);
    auto desktop = std::make_shared<DesktopHost>(dataDir);
    AndroidUtils::UseHost(desktop);
    AnalyseManager::Instance().TrackEvent("LevelWin", {{"id", 1}}, false);
    AnalyseManager::Instance().TrackEvent("WatchISNotPrepared", {{"name", "pass"}, {"model", "desk"}}, false);
    // Moved on after the two events, so they keep the earlier stamp while the notifications count
    // from 5 seconds later.
    clock.now += 5000;
    NotificationManager::Instance().ScheduleHideNotifications(0);

    const std::string analytics = *engine::Paths::ReadFile(dataDir + "/analytics.jsonl");
    // Compared as raw text, since parsing into nlohmann::json would sort the keys and hide a wrong
    // order.
    EXPECT_EQ(analytics,
              "{\"event\":\"LevelWin\",\"params\":{\"id\":\"1\"},\"time\":1767268800000}\n"
              "{\"event\":\"WatchISNotPrepared\",\"params\":{\"name\":\"pass\",\"model\":\"desk\"},"
              "\"time\":1767268800000}\n")
        << "one line per event, its parameters in their order, stamped by the game clock";
    auto pending =
        nlohmann::json::parse(*engine::Paths::ReadFile(dataDir + "/notifications.json"))["pending"];
    ASSERT_EQ(pending.size(), 15u);
    // The due time is the clock plus the delay in milliseconds: 1767268805000 + 3600000 =
    // 1767272405000.
    EXPECT_EQ(pending[0]["due"], 1'767'268'805'000 + 3600 * 1000LL);
    // 2592000 * 1000 is 2592000000, more than a 32-bit int can hold, which is why the factor is a
    // long long.
    EXPECT_EQ(pending[14]["due"], 1'767'268'805'000 + 2592000 * 1000LL);
}

TEST_F(PlatformServicesTest, TheDesktopShareSucceedsOnlyForTheTestIdentity) {
    auto desktop = std::make_shared<DesktopHost>(dataDir);
    std::vector<std::string> opened;
    desktop->SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return OpenResult::Opened;
    });
    AndroidUtils::UseHost(desktop);
    Record({"onFacebookShareResponse"});
    AndroidUtils::Instance().CallStatic("facebookShare", {"https://vorbel.example.org/share", "", "#Vorbel"});
    // Set between two equal calls, so only the second is answered with success. Both answers
    // arrive in one frame, in the order of the calls.
    desktop->settings().testIdentity = HostTestIdentity{"42", "t", "t@example.org", "Tess"};
    AndroidUtils::Instance().CallStatic("facebookShare", {"https://vorbel.example.org/share", "", "#Vorbel"});
    engine::Engine::Get().RunFrames(1);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[0].find("\"success\":false"), std::string::npos);
    EXPECT_NE(received[1].find("\"success\":true"), std::string::npos);
    // One entry, not two: the refused share opened no page.
    EXPECT_EQ(opened, std::vector<std::string>{"https://vorbel.example.org/share"});
}
