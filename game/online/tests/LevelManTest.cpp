// The level manager against a scripted level service: the per-type list cache, the
// challenge sequence, sign-in (device only, social, silent again) and upload or edit.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/tests/LoopbackServers.h"
#include "game/core/ports/NotAvailable.h"
#include "game/core/tests/FakeDialogs.h"
#include "game/core/tests/FakeHost.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/online/HttpMan.h"
#include "game/online/LevelMan.h"
#include "game/online/tests/OnlineTestSupport.h"

namespace vorbel {
namespace {

using Json = nlohmann::json;
using testing::FakeLevelService;

// Drives the level manager through its own calls while a loopback service answers by path and
// fakes stand in for the host and the dialogs. A test sets the replies, calls the manager, plays
// the player by invoking the callback a fake has kept, and then steps frames until the completion
// has run. What was sent and what the player was told are read back from the service and the
// fakes. Manager, profile and HTTP client are reached as process-wide singletons, so each test
// begins by resetting them.
constexpr const char* kAppSecret = "level-man-app-secret";

ServerLevelConfig Level(int32_t id, bool deleted = false) {
    ServerLevelConfig c;
    c._id = id;
    c.deleted = deleted;
    return c;
}

// Each record carries three keys only; the reader fills in the rest with defaults. The content is
// JSON text inside a string, not a nested object, which the reader would refuse.
std::string LevelsReply(const std::vector<int>& ids) {
    Json data = Json::array();
    for (int id : ids) data.push_back({{"_id", id}, {"playerName", "Ada"}, {"content", "{}"}});
    return Json{{"errno", 0}, {"errmsg", ""}, {"data", data}}.dump();
}

// The values are fixed so that tests can find them again: player id 42 turns up in the default
// player name, and "tok" in the body of an upload.
std::string LoginReply(int playerId) {
    return Json{{"errno", 0}, {"data", {{"playerId", playerId}, {"token", "tok"}, {"secret", "sec"}}}}.dump();
}

class LevelManTest : public DataTest {
protected:
    // The service must be listening before Restart, which reads its address. A failed start ends
    // SetUp here, and gtest then skips the test body.
    void SetUp() override {
        DataTest::SetUp();
        ASSERT_TRUE(service.Start());
        Restart();
        service.SetReply("/session/login", {200, LoginReply(42)});
    }

    // As a new process: no session, no cached list, the profile read back from storage.
    void Restart() {
        // The engine is reset first because the scenes registered next belong to the new run. The
        // my-levels scene gets an empty builder, enough for the move there after an upload to be
        // seen.
        E().Reset();
        E().scenes().Register("Empty", [](engine::Scene&) {});
        E().scenes().Register(LevelMan::kMyLevelScene, [](engine::Scene&) {});
        E().scenes().LoadSceneNow("Empty");
        ConfigMan::Instance().Reload();
        PlayerMan::Instance().InitData();
        const std::string address = service.Address();
        const size_t colon = address.rfind(':');
        HttpMan::Instance().SetServiceEndpoint(
            {address.substr(0, colon), address.substr(colon + 1), kAppSecret});
    }

    LevelMan& levels() { return LevelMan::Instance(); }

    // Network completions run inside Step, so waiting without stepping frames would never see one.
    // Callers assert the result before they read what the callback stored.
    bool StepUntil(const std::function<bool()>& done) {
        return engine::net::testing::PumpUntil(done, [this] { E().Step(1.0f / 60.0f); });
    }

    // Compares the path without its query, so the checksum in the URL does not matter. The order
    // of arrival is kept: index 0 is the first request to that path.
    std::vector<FakeLevelService::Received> Sent(const std::string& path) const {
        std::vector<FakeLevelService::Received> out;
        for (const auto& r : service.received())
            if (r.path == path) out.push_back(r);
        return out;
    }
    // Accepts the text among other notices. Tests that allow no further notice compare the whole
    // vector instead.
    bool HasNotice(const std::string& text) const {
        return std::find(dialogs.notices.begin(), dialogs.notices.end(), text) != dialogs.notices.end();
    }

    FakeLevelService service;
    FakeHost host;
    FakeDialogs dialogs;
    // The two registrations refer to the fakes above, and members are destroyed in reverse order,
    // so both end before the fakes do.
    ScopedService<HostPort> hostService{host};
    ScopedService<DialogPort> dialogService{dialogs};
};

// Three calls for two types should give two requests. The second call for Newest comes while the
// first is under way, so it is dropped and its callback does not run.
TEST_F(LevelManTest, OneFetchPerTypeAtATimeAndAFailureKeepsTheCache) {
    service.SetReply("/level/list", {200, LevelsReply({5, 6})});
    int a = 0, b = 0, c = 0;
    levels().FetchLevels(LevelType::Newest, [&](bool ok, const LevelMan::LevelList& list) {
        ++a;
        EXPECT_TRUE(ok);
        // The list is optional; the check avoids reading through an empty one should the fetch
        // fail.
        EXPECT_EQ(list ? list->size() : 0u, 2u);
    });
    levels().FetchLevels(LevelType::Newest, [&](bool, const LevelMan::LevelList&) { ++b; });
    levels().FetchLevels(LevelType::Recommend, [&](bool, const LevelMan::LevelList&) { ++c; });
    EXPECT_TRUE(levels().IsFetching(LevelType::Newest));
    // Only a and c can be waited for, as b must stay at zero. The extra frame after this gives a
    // wrongly queued callback a chance to show itself.
    ASSERT_TRUE(StepUntil([&] { return a == 1 && c == 1; }));
    E().Step(1.0f / 60.0f);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(Sent("/level/list").size(), 2u);
    EXPECT_EQ(Json::parse(Sent("/level/list")[0].body)["limit"], LevelMan::kFetchLimit);
    EXPECT_FALSE(levels().IsFetching(LevelType::Newest));

    service.SetReply("/level/list", {500, "{}"});
    std::optional<bool> failed;
    // On failure the callback gets no list, while the two levels fetched before stay readable
    // through GetLevelConfigs. The fetching mark is cleared as well, or this type could not be
    // fetched again.
    levels().FetchLevels(LevelType::Newest, [&](bool ok, const LevelMan::LevelList& list) {
        failed = ok;
        EXPECT_FALSE(list);
    });
    ASSERT_TRUE(StepUntil([&] { return failed.has_value(); }));
    EXPECT_FALSE(*failed);
    ASSERT_TRUE(levels().GetLevelConfigs(LevelType::Newest));
    EXPECT_EQ(levels().GetLevelConfigs(LevelType::Newest)->size(), 2u);
    EXPECT_FALSE(levels().IsFetching(LevelType::Newest));
}

TEST_F(LevelManTest, TheChallengeSequenceWalksTheCachedListToItsEnd) {
    ChallengePort& port = levels();
    EXPECT_FALSE(port.PlayingChallenge());
    // The list is put into the cache directly, so the walk needs no request.
    levels().levelsMap[LevelType::Newest] = {Level(11), Level(12)};
    levels().ChooseLevelType(LevelType::Newest, 0);
    EXPECT_TRUE(port.PlayingChallenge());
    EXPECT_EQ(port.CurrentChallengeLevelId(), 11);
    port.EnterNextChallenge();
    // HasNextChallenge still holds while the last level, 12, is current. Only the step past it,
    // from index 1 to 2 in a list of two, turns it false and leaves no current level id.
    EXPECT_TRUE(levels().HasNextChallenge());
    EXPECT_EQ(port.CurrentChallenge()->_id, 12);
    port.EnterNextChallenge();
    EXPECT_FALSE(levels().HasNextChallenge());
    EXPECT_FALSE(port.CurrentChallengeLevelId());
    // A list never fetched has no current level.
    levels().ChooseLevelType(LevelType::MostHard, 0);
    EXPECT_FALSE(levels().GetCurrentLevelConfig());
    port.ChooseNormalLevel();
    EXPECT_FALSE(port.PlayingChallenge());
}

// Closing the sign-in dialog without a social sign-in still uploads, under the name the
// profile gives the player id the service returned; the success notice leads to my levels.
TEST_F(LevelManTest, UploadAfterTheDialogClosedWithoutSocialSignIn) {
    // True means the upload was taken on, not that it is done: there is no session yet, so the
    // content waits behind the sign-in dialog.
    ASSERT_TRUE(levels().TryUploadLevel(R"({"elements":[]})"));
    ASSERT_EQ(dialogs.opened, std::vector<std::string>{"signIn"});
    // An empty answer stands for a dialog closed without a social sign-in. The login that follows
    // therefore carries an empty social token and rests on the device id.
    dialogs.signInClosed(std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return !dialogs.notices.empty(); }));
    ASSERT_EQ(Sent("/session/login").size(), 1u);
    EXPECT_EQ(Json::parse(Sent("/session/login")[0].body)["facebookToken"], "");
    ASSERT_EQ(Sent("/level_auth/upload").size(), 1u);
    const Json upload = Json::parse(Sent("/level_auth/upload")[0].body);
    // Made from the id 42 in the login reply, so the upload can only have been built after the
    // sign-in was answered.
    EXPECT_EQ(upload["playerName"], "User_42");
    EXPECT_EQ(upload["content"], R"({"elements":[]})");
    EXPECT_EQ(upload["token"], "tok");
    EXPECT_EQ(dialogs.notices, std::vector<std::string>{LevelMan::kUploadSuccess});
    ASSERT_TRUE(dialogs.noticeOk);
    // Presses OK on the success notice. The scene is looked at one frame later, when the change
    // has taken effect.
    dialogs.noticeOk();
    E().Step(1.0f / 60.0f);
    EXPECT_EQ(E().scenes().active()->name(), LevelMan::kMyLevelScene);
}

TEST_F(LevelManTest, TheFirstSocialSignInPaysOnceAndLaterOnesAreSilent) {
    std::optional<bool> signedIn;
    // Passing false goes straight to the host's social sign-in, which is why the host call can be
    // checked before any frame has run.
    levels().TryLogin([&](bool ok) { signedIn = ok; }, false);
    ASSERT_EQ(host.calls, std::vector<std::string>{"facebookLogin"});
    host.signInAnswer(
        R"({"success":true,"id":"fb7","token":"social-tok","email":"ada@example.org","name":"Ada"})");
    // The gift comes first and the service login waits for it: nothing is sent until dialogs.end()
    // finishes the gift.
    ASSERT_EQ(dialogs.gifts, std::vector<int>{LevelMan::kBindReward});
    EXPECT_TRUE(Sent("/session/login").empty());
    dialogs.end();
    ASSERT_TRUE(StepUntil([&] { return signedIn.has_value(); }));
    EXPECT_TRUE(*signedIn);
    EXPECT_EQ(Json::parse(Sent("/session/login")[0].body)["facebookToken"], "social-tok");
    EXPECT_EQ(PlayerMan::Instance().GetPlayerName(), "Ada");
    // The claimed mark is kept in the profile, which Restart reads back from storage; without it
    // the next run could pay again.
    EXPECT_TRUE(PlayerMan::Instance().player->clamedBindFBReward);

    // Signed in and named: at once, without the service.
    bool again = false;
    // No frame is stepped between this call and the check, so the callback must run inside
    // TryLogin itself.
    levels().TryLogin([&](bool ok) { again = ok; }, true);
    EXPECT_TRUE(again);
    EXPECT_EQ(Sent("/session/login").size(), 1u);

    // A new process signs in with the stored token: no dialog, no host, no second gift.
    Restart();
    signedIn.reset();
    // Calls and opened dialogs are cleared so that an empty list speaks for this run alone. The
    // gifts are left as they were, so a size of 1 means that none was added.
    host.calls.clear();
    dialogs.opened.clear();
    levels().TryLogin([&](bool ok) { signedIn = ok; }, true);
    ASSERT_TRUE(StepUntil([&] { return signedIn.has_value(); }));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_EQ(dialogs.gifts.size(), 1u);
    ASSERT_EQ(Sent("/session/login").size(), 2u);
    EXPECT_EQ(Json::parse(Sent("/session/login")[1].body)["facebookToken"], "social-tok");
}

// A social sign-in asked for directly (the settings' Bind) that the host refuses is told
// to the player; the device alone still signs in. While the host's sign-in is up, no
// interstitial may come.
TEST_F(LevelManTest, ARefusedSocialSignInIsTold) {
    // Records each pause asked for and otherwise keeps the behaviour of NoAds.
    struct SignInAds : NoAds {
        void DisableInterstitialWithTime(int32_t seconds) override { disabled.push_back(seconds); }
        std::vector<int32_t> disabled;
    } ads;
    ScopedService<AdsPort> adsService(ads);
    std::optional<bool> signedIn;
    levels().TryLogin([&](bool ok) { signedIn = ok; }, false);
    // Checked before the host has answered, so the pause of 10 seconds is known to start with the
    // sign-in and not with its result.
    EXPECT_EQ(ads.disabled, std::vector<int32_t>{10});
    // Calling an empty std::function throws, so the test first makes sure that the host was asked.
    ASSERT_TRUE(host.signInAnswer);
    host.signInAnswer(R"({"success":false,"errorMsg":"cancelled"})");
    ASSERT_TRUE(StepUntil([&] { return signedIn.has_value(); }));
    EXPECT_EQ(dialogs.notices, std::vector<std::string>{LevelMan::kLoginFailed});
    EXPECT_TRUE(dialogs.gifts.empty());
    // The refusal leads to one login with an empty social token, the same request that a closed
    // dialog gives.
    ASSERT_EQ(Sent("/session/login").size(), 1u);
    EXPECT_EQ(Json::parse(Sent("/session/login")[0].body)["facebookToken"], "");
}

TEST_F(LevelManTest, AnEditedLevelReplacesItsServerLevel) {
    // The level is marked deleted and can still be edited. Its id, 77, decides that the next
    // upload goes to the edit path instead of making a new level.
    levels().EditLevel(Level(77, true));
    ASSERT_TRUE(levels().TryUploadLevel("{}"));
    dialogs.signInClosed(std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return !dialogs.notices.empty(); }));
    EXPECT_TRUE(Sent("/level_auth/upload").empty());
    ASSERT_EQ(Sent("/level_auth/edit").size(), 1u);
    EXPECT_EQ(Json::parse(Sent("/level_auth/edit")[0].body)["id"], 77);
    EXPECT_TRUE(HasNotice(LevelMan::kUploadSuccess));
}

// A failed sign-in tells the player and sends nothing; a refused upload says so too.
TEST_F(LevelManTest, FailuresAreToldAndNothingElseIsSent) {
    // The uploads field does two jobs: it is the number of uploads expected, and zero also selects
    // the refused login reply.
    struct Case {
        const char* name;
        int loginStatus;
        std::string uploadReply;
        const char* notice;
        size_t uploads;
    } cases[] = {
        {"sign-in refused", 200, R"({"errno":0})", LevelMan::kLoginFailed, 0},
        {"upload refused", 200, R"({"errno":5,"errmsg":"bad content"})", LevelMan::kConnectionError, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops any session from the case before, so each case has to sign in again.
        Restart();
        dialogs.notices.clear();
        // The service keeps its requests across cases, so uploads are counted as a difference from
        // this number.
        const size_t before = Sent("/level_auth/upload").size();
        service.SetReply("/session/login",
                         {c.loginStatus, c.uploads ? LoginReply(42) : R"({"errno":2,"errmsg":"checksum"})"});
        service.SetReply("/level_auth/upload", {200, c.uploadReply});
        ASSERT_TRUE(levels().TryUploadLevel("{}"));
        dialogs.signInClosed(std::nullopt);
        ASSERT_TRUE(StepUntil([&] { return !dialogs.notices.empty(); }));
        // One more frame, so that a second notice or a late upload would be caught by the checks
        // below.
        E().Step(1.0f / 60.0f);
        EXPECT_EQ(dialogs.notices, std::vector<std::string>{c.notice});
        EXPECT_EQ(Sent("/level_auth/upload").size() - before, c.uploads);
    }
}

}  // namespace
}  // namespace vorbel
