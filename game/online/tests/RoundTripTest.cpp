// The game's client against the real level server, in this process on a free
// loopback port with an in-memory database.
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "engine/core/Digest.h"
#include "engine/core/Paths.h"
#include "engine/storage/KeyValueStore.h"
#include "game/online/HttpMan.h"
#include "game/online/HttpManager.h"
#include "game/online/LevelServiceRecords.h"
#include "game/online/tests/OnlineTestSupport.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/HostService.h"
#include "server/LevelServer.h"
#include "server/LevelService.h"
#include "server/SqliteLevelStore.h"
#include "server/testing/SampleLevels.h"

namespace vorbel {
namespace {

using Levels = std::optional<std::vector<ServerLevelConfig>>;

// Runs the real HTTP client against the real level service, so that signing, sessions, moderation
// and counts are tested from both ends at once. The server answers on its own thread while the
// test thread steps engine frames, in which the client's completions run. Helpers turn each
// callback request into a call that returns its result, so a test reads as a sequence of steps. A
// test must sign in before it sends owner requests, and a new level must be approved before the
// public lists show it.
constexpr const char* kAppSecret = "round-trip-app-secret";
constexpr const char* kModeratorKey = "round-trip-moderator-key";

class RoundTripTest : public testing::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // A database in memory, made anew for each test, so no level or player carries over.
        store_ = std::make_unique<server::SqliteLevelStore>(":memory:");
        server::ServicePolicy policy;
        policy.appSecret = kAppSecret;
        policy.moderatorKey = kModeratorKey;
        policy.listCacheMs = 0;  // counts show in the next list, not once a kept one ages out
        // The service's clock runs with the wall clock, ahead by clockAheadMs_.
        service_ = std::make_unique<server::LevelService>(
            *store_, policy, [this] { return server::SystemClockMs() + clockAheadMs_.load(); });
        server::HttpLimits limits;
        limits.keepAliveRequests = 1;  // stopping never waits on an idle connection
        server_ = std::make_unique<server::LevelServer>(*service_, limits);
        // Port 0 lets the system choose a free one. Binding comes before the thread starts, so the
        // number is known when the client's endpoint is set.
        port_ = server_->Bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        serving_ = std::thread([this] { server_->Serve(); });
        man().SetServiceEndpoint({"http://127.0.0.1", std::to_string(port_), kAppSecret});
        man().SetModeratorKey(kModeratorKey);
        PlayAs("device-alice", "Alice");
    }
    void TearDown() override {
        // Stop comes before the join, since the thread stays inside Serve until then. The joinable
        // check covers a SetUp that ended at a failed bind, before there was a thread.
        server_->Stop();
        if (serving_.joinable()) serving_.join();
        OnlineTest::TearDown();
    }

    HttpMan& man() { return HttpMan::Instance(); }

    // The id and name are copied into the callbacks, while played_ is read at each call, so a test
    // can change it later. Tests call Login after this to get a session for the new player.
    void PlayAs(std::string deviceId, std::string name) {
        HttpMan::PlayerLink link;
        link.deviceId = [deviceId] { return deviceId; };
        link.playerName = [name] { return name; };
        link.hasPlayerName = [] { return true; };
        link.playedChallengeList = [this] { return played_; };
        link.updatePlayerId = [this](int32_t id) { playerId_ = id; };
        link.socialToken = [] { return std::string(); };
        man().SetPlayerLink(link);
    }

    // Steps frames until the callback has filled the slot. If it stays empty, the expectation
    // fails and a default value comes back, false for a bool, so the test goes on without reading
    // an empty optional.
    template <class T>
    T Await(std::optional<T>& slot) {
        EXPECT_TRUE(StepUntil([&] { return slot.has_value(); }));
        return slot.value_or(T{});
    }
    // The empty social token makes this a sign-in by device id alone.
    bool Login() {
        std::optional<bool> ok;
        man().Login("", [&](bool r) { ok = r; });
        return Await(ok);
    }
    bool Upload(const std::string& content) {
        std::optional<bool> ok;
        man().UploadLevel(content, [&](bool r) { ok = r; });
        return Await(ok);
    }
    bool Edit(const std::string& content, int32_t id) {
        std::optional<bool> ok;
        man().EditLevel(content, id, [&](bool r) { ok = r; });
        return Await(ok);
    }
    // Keeps the message beside the result, as tests also check that a refusal gives a reason.
    std::pair<bool, std::string> Remove(int32_t id) {
        std::optional<std::pair<bool, std::string>> r;
        man().RemoveLevel(id, [&](bool ok, const std::string& m) { r.emplace(ok, m); });
        return Await(r);
    }
    std::pair<bool, std::string> Review(int32_t id, bool approved, bool deleted) {
        std::optional<std::pair<bool, std::string>> r;
        man().ReviewLevel(id, approved, deleted, [&](bool ok, const std::string& m) { r.emplace(ok, m); });
        return Await(r);
    }
    // The caller passes the request as a function and receives the callback to hand on, so one
    // helper serves the public, review and own lists alike. The list stays optional because a
    // failed fetch must come without one.
    std::pair<bool, Levels> Fetch(const std::function<void(HttpMan::LevelsAction)>& send) {
        std::optional<std::pair<bool, Levels>> r;
        send([&](bool ok, const Levels& levels) { r.emplace(ok, levels); });
        return Await(r);
    }
    // A failed fetch is reported here and then looks like an empty list. Tests that expect a
    // failure call Fetch directly.
    std::vector<ServerLevelConfig> List(LevelType type = LevelType::Newest) {
        auto [ok, levels] = Fetch([&](auto a) { man().FetchLevels(type, 30, std::move(a)); });
        EXPECT_TRUE(ok);
        return levels.value_or(std::vector<ServerLevelConfig>{});
    }
    std::vector<ServerLevelConfig> ReviewList() {
        auto [ok, levels] = Fetch([&](auto a) { man().FetchReviewLevels(std::move(a)); });
        EXPECT_TRUE(ok);
        return levels.value_or(std::vector<ServerLevelConfig>{});
    }
    std::vector<ServerLevelConfig> MyList() {
        auto [ok, levels] = Fetch([&](auto a) { man().FetchMyLevels(std::move(a)); });
        EXPECT_TRUE(ok);
        return levels.value_or(std::vector<ServerLevelConfig>{});
    }
    // Sorted, so that comparisons are about which levels are listed and not about their order.
    static std::vector<int32_t> Ids(const std::vector<ServerLevelConfig>& levels) {
        std::vector<int32_t> ids;
        for (const auto& l : levels) ids.push_back(l._id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    bool Counted(const std::function<void(HttpMan::ResultAction)>& send) {
        std::optional<bool> ok;
        send([&](bool r) { ok = r; });
        return Await(ok);
    }
    // A raw post through the game's transport, for requests the client never builds.
    protocol::BaseResult RawPost(const std::string& url, const std::string& body) {
        // An answer that cannot be parsed becomes -1, which no check for 0, 3 or 4 can mistake for
        // the service's own. The transport's success flag is left aside, as the checks are on the
        // errno in the body.
        std::optional<std::string> text;
        HttpManager::Instance().DoPost(url, body, [&](bool, const std::string& t) { text = t; });
        return protocol::ParseBaseResult(Await(text)).value_or(protocol::BaseResult{-1, "unreadable"});
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // The service holds a reference to the store and the server one to the service, so they are
    // declared in that order and destroyed in reverse.
    std::unique_ptr<server::SqliteLevelStore> store_;
    std::unique_ptr<server::LevelService> service_;
    std::unique_ptr<server::LevelServer> server_;
    std::thread serving_;
    int port_ = 0;
    std::vector<int32_t> played_;
    int32_t playerId_ = 0;
    // Atomic because the test moves it forward while the server's thread reads it through the
    // clock.
    std::atomic<int64_t> clockAheadMs_{0};
};

TEST_F(RoundTripTest, LevelsFromUploadThroughModerationToDelete) {
    ASSERT_TRUE(Login());
    EXPECT_TRUE(man().IsLogined());
    EXPECT_GT(playerId_, 0);

    // The three contents differ, because the content is how the test finds each level again.
    const std::string contents[] = {server::testkit::SampleLevelContent(8, 1),
                                    server::testkit::SampleLevelContent(9, 2),
                                    server::testkit::SampleLevelContent(10, 3)};
    for (const std::string& c : contents) ASSERT_TRUE(Upload(c));
    EXPECT_TRUE(List().empty()) << "nothing approved yet";

    // Upload reports success but no id, so the ids are taken from the review list by matching
    // content.
    std::map<std::string, int32_t> idOf;
    for (const ServerLevelConfig& l : ReviewList()) {
        EXPECT_EQ(l.playerName, "Alice");
        EXPECT_EQ(l.playerId, playerId_);
        EXPECT_FALSE(l.approved || l.deleted);
        idOf[l.content] = l._id;
    }
    // Reading a missing key from the map would quietly give id 0; three entries rule that out
    // before the ids are used.
    ASSERT_EQ(idOf.size(), 3u);
    const int32_t a = idOf[contents[0]], b = idOf[contents[1]], c = idOf[contents[2]];
    EXPECT_TRUE(Review(a, true, false).first);
    EXPECT_TRUE(Review(b, true, false).first);
    // Rejected by marking it deleted. Either decision takes a level off the review list, so the
    // list is empty afterwards.
    EXPECT_TRUE(Review(c, false, true).first);
    EXPECT_TRUE(ReviewList().empty());

    EXPECT_EQ(Ids(List()), (std::vector<int32_t>{a, b}));
    // Levels already played are left out of the fetch, so of the two approved ones only b remains.
    played_ = {a};
    EXPECT_EQ(Ids(List(LevelType::LikeSort)), std::vector<int32_t>{b});
    played_.clear();

    // One like, two challenges and one win, three different requests whose counts must not run
    // into each other. The next list shows them at once because the service keeps no cached list.
    EXPECT_TRUE(Counted([&](auto r) { man().FeedBackLevel(b, true, std::move(r)); }));
    EXPECT_TRUE(Counted([&](auto r) { man().AddChallengeLevelCount(b, std::move(r)); }));
    EXPECT_TRUE(Counted([&](auto r) { man().AddChallengeLevelCount(b, std::move(r)); }));
    EXPECT_TRUE(Counted([&](auto r) { man().AddLevelWinCount(b, std::move(r)); }));
    EXPECT_FALSE(Counted([&](auto r) { man().FeedBackLevel(999999, true, std::move(r)); }))
        << "unknown level";
    for (const ServerLevelConfig& l : List()) {
        if (l._id != b) continue;
        EXPECT_EQ(l.likeCount, 1);
        EXPECT_EQ(l.challengeCount, 2);
        EXPECT_EQ(l.winCount, 1);
    }

    // The owner's list holds the rejected level as well, and c is the only one marked deleted.
    const auto mine = MyList();
    EXPECT_EQ(Ids(mine), (std::vector<int32_t>{a, b, c}));
    for (const ServerLevelConfig& l : mine) EXPECT_EQ(l.deleted, l._id == c) << l._id;

    // A rejected level, edited, goes back to review.
    const std::string edited = server::testkit::SampleLevelContent(12, 4);
    ASSERT_TRUE(Edit(edited, c));
    const auto pending = ReviewList();
    ASSERT_EQ(Ids(pending), std::vector<int32_t>{c});
    EXPECT_EQ(pending[0].content, edited);

    // Removal by the owner goes further than rejection: a leaves the owner's list too, while c is
    // still there, waiting for review again.
    EXPECT_TRUE(Remove(a).first);
    EXPECT_EQ(Ids(List()), std::vector<int32_t>{b});
    EXPECT_EQ(Ids(MyList()), (std::vector<int32_t>{b, c}));
}

// A session the service no longer accepts (it outlived its lifetime) is renewed by the
// next owner request, silently and once: the request is sent again with the new session.
// When the renewal fails too, the request fails, and the next one tries again.
TEST_F(RoundTripTest, ASessionTheServiceNoLongerAcceptsIsRenewedOnce) {
    ASSERT_TRUE(Login());
    ASSERT_TRUE(Upload(server::testkit::SampleLevelContent(8, 1)));
    // Held in 64 bits because 31 days are 2,678,400,000 ms, more than a 32-bit int can hold.
    const int64_t day = int64_t{24} * 3600 * 1000;
    clockAheadMs_ += 31 * day;
    // Nobody calls Login here. Finding the one earlier level shows that the renewed session
    // belongs to the same player.
    EXPECT_EQ(MyList().size(), 1u);
    EXPECT_TRUE(Upload(server::testkit::SampleLevelContent(9, 2)));
    EXPECT_EQ(MyList().size(), 2u);

    // Expired again, and the sign-in is refused (a wrong application secret): no loop,
    // one failed answer.
    clockAheadMs_ += 31 * day;
    // The wrong secret spoils the checksum of the sign-in, so the renewal inside the next request
    // is refused.
    man().SetServiceEndpoint({"http://127.0.0.1", std::to_string(port_), "not-the-app-secret"});
    auto [ok, levels] = Fetch([&](auto a) { man().FetchMyLevels(std::move(a)); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(levels);
    man().SetServiceEndpoint({"http://127.0.0.1", std::to_string(port_), kAppSecret});
    // With the right secret back, the request renews the session by itself; the earlier failure
    // does not block it.
    EXPECT_EQ(MyList().size(), 2u);
}

// A fresh install: no stored device id, the desktop host the game runs with, and the
// client's own way to the device id (nothing injected by the test).
class FreshInstallRoundTripTest : public RoundTripTest {
protected:
    // The data directory is set before the store is reopened, so the store starts empty in the new
    // place. UseTheDevice has to come after the base SetUp, which installs a player with a device
    // id of its own.
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's.
        char pattern[] = "/tmp/vorbel-fresh-install-XXXXXX";
        dataDir_ = ::mkdtemp(pattern);
        engine::Paths::SetDataDir(dataDir_);
        engine::KeyValueStore::ReopenDefault();
        AndroidUtils::UseHost(nullptr);
        RoundTripTest::SetUp();
        UseTheDevice();
    }
    // Everything but the device id comes from the test.
    void UseTheDevice() {
        // The deviceId callback is left unset, which is what sends the client to its stored id and
        // then to the host.
        HttpMan::PlayerLink link;
        link.playerName = [] { return std::string("Fresh"); };
        link.hasPlayerName = [] { return true; };
        link.playedChallengeList = [] { return std::vector<int32_t>{}; };
        link.updatePlayerId = [this](int32_t id) { playerId_ = id; };
        man().SetPlayerLink(link);
    }
    void TearDown() override {
        // The server is stopped first and the directory goes last, after the store has been
        // reopened.
        RoundTripTest::TearDown();
        engine::KeyValueStore::ReopenDefault();
        std::filesystem::remove_all(dataDir_);
    }
    std::string dataDir_;
    ScopedService<HostPort> host_{HostService::Get()};
};

TEST_F(FreshInstallRoundTripTest, SignInAsksTheHostForTheDeviceIdOnceAndKeepsIt) {
    // Without this the test could pass on an id left by an earlier run and prove nothing about
    // asking the host.
    ASSERT_EQ(engine::KeyValueStore::Default().GetString("deviceId"), "");
    ASSERT_TRUE(Login()) << "the server refuses an empty device id";
    EXPECT_TRUE(man().IsLogined());
    const int32_t first = playerId_;
    EXPECT_GT(first, 0);
    const std::string stored = engine::KeyValueStore::Default().GetString("deviceId");
    // A second DesktopHost over the same directory gives the same id, so the comparison also shows
    // that the host's answer is steady.
    EXPECT_EQ(stored, DesktopHost(dataDir_).DeviceId()) << "the host's id, kept under \"deviceId\"";

    // The next run signs in as the same player with the kept id.
    engine::Engine::Get().Reset();
    engine::Engine::Get().scenes().Register("Empty", [](engine::Scene&) {});
    engine::Engine::Get().scenes().LoadSceneNow("Empty");
    man().SetServiceEndpoint({"http://127.0.0.1", std::to_string(port_), kAppSecret});
    // Cleared so that the comparison with the first id can only succeed if this sign-in reports
    // it.
    playerId_ = 0;
    UseTheDevice();
    ASSERT_TRUE(Login());
    EXPECT_EQ(playerId_, first);
    EXPECT_EQ(engine::KeyValueStore::Default().GetString("deviceId"), stored);
}

TEST_F(RoundTripTest, RefusesBadChecksumsForeignSessionsAndMissingModeratorKey) {
    ASSERT_TRUE(Login());
    ASSERT_TRUE(Upload(server::testkit::SampleLevelContent(8, 5)));
    // Taken from Alice's own list, as Upload gives no id; at() throws if the list is empty.
    const int32_t alicesLevel = Ids(MyList()).at(0);

    // Sign-in with the wrong application secret.
    man().SetServiceEndpoint({"http://127.0.0.1", std::to_string(port_), "not-the-app-secret"});
    EXPECT_FALSE(Login());
    EXPECT_TRUE(man().IsLogined()) << "the earlier session stays";
    man().SetServiceEndpoint({"http://127.0.0.1", std::to_string(port_), kAppSecret});

    // Owner requests with a real session but a checksum that does not match the body sent.
    protocol::LoginParam param{"", "device-carol", 3, LoginChecksum("device-carol", kAppSecret)};
    std::optional<std::string> answer;
    // Carol signs in by a raw post, which puts her token and secret in the test's hands. It can
    // then send a body and a checksum that disagree, as the client itself never does.
    HttpManager::Instance().DoPost(Url("/session/login"), protocol::ToJson(param),
                                   [&](bool, const std::string& t) { answer = t; });
    const auto carol = protocol::ParseLoginResult(Await(answer));
    ASSERT_TRUE(carol && carol->data);
    const std::string body = protocol::ToJson(protocol::TokenOnly{carol->data->token});
    // The correct request comes first. Since it is answered with 0, each 3 below is due to the one
    // thing changed.
    EXPECT_EQ(RawPost(SignUrl(Url("/level_auth/my_list"), body, carol->data->secret), body).errNo, 0);
    EXPECT_EQ(RawPost(SignUrl(Url("/level_auth/my_list"), body, "guess"), body).errNo, 3) << "bad checksum";
    // The checksum covers the body plus one space while the body is sent without it; a single byte
    // is enough for a refusal.
    EXPECT_EQ(RawPost(SignUrl(Url("/level_auth/my_list"), body + " ", carol->data->secret), body).errNo, 3)
        << "checksum of other bytes";
    EXPECT_EQ(RawPost(Url("/level_auth/my_list"), body).errNo, 3) << "no checksum at all";
    // A token of plausible shape that no sign-in gave out. It is refused with 4 instead of 3, so
    // an unknown session can be told from a bad checksum.
    const std::string forged = protocol::ToJson(protocol::TokenOnly{std::string(64, 'a')});
    EXPECT_EQ(RawPost(SignUrl(Url("/level_auth/my_list"), forged, carol->data->secret), forged).errNo, 4)
        << "unknown token";

    // Another player cannot touch Alice's level.
    PlayAs("device-bob", "Bob");
    // Bob's device id makes him another player with a valid session, so the refusals below are
    // about ownership and not about signing in.
    ASSERT_TRUE(Login());
    const auto [removed, why] = Remove(alicesLevel);
    EXPECT_FALSE(removed);
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(Edit(server::testkit::SampleLevelContent(8, 6), alicesLevel));
    EXPECT_TRUE(MyList().empty());

    // Moderation without the key, or with a wrong one.
    for (const char* key : {"", "wrong-key"}) {
        man().SetModeratorKey(key);
        const auto [ok, levels] = Fetch([&](auto a) { man().FetchReviewLevels(std::move(a)); });
        EXPECT_FALSE(ok) << key;
        EXPECT_FALSE(levels) << key;
        const auto [reviewed, message] = Review(alicesLevel, true, false);
        EXPECT_FALSE(reviewed) << key;
        EXPECT_FALSE(message.empty()) << key;
    }
    // The right key shows what the refused calls left behind: Alice's level is still there,
    // neither removed by Bob nor approved.
    man().SetModeratorKey(kModeratorKey);
    EXPECT_EQ(Ids(ReviewList()), std::vector<int32_t>{alicesLevel}) << "still awaiting review";
}

}  // namespace
}  // namespace vorbel
