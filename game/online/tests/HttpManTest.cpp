/*
 * Runs HttpMan against a fake level service in the same process and checks both ends: the request
 * as it arrived (path, body, checksum, moderator key) and what the callback was given. The fixture
 * starts the service, points the HttpMan singleton at it and installs a stub player link. A test
 * then sets canned replies by path, starts calls and steps the engine until the answers are in.
 * Callbacks write into optionals, so an empty one means "not answered yet", apart from an answer
 * of false.
 */
#include "game/online/HttpMan.h"

#include <optional>

#include "engine/core/Digest.h"
#include "game/core/AppConstant.h"
#include "game/data/ConfigMan.h"
#include "game/online/HttpManager.h"
#include "game/online/LevelServiceRecords.h"
#include "game/online/tests/OnlineTestSupport.h"

namespace vorbel {
namespace {

using Reply = testing::FakeLevelService::Reply;

// The texts all differ, so a checksum made with the wrong secret cannot match, and the log test
// can search for each one by itself.
constexpr const char* kAppSecret = "app-secret";
constexpr const char* kDeviceId = "device-7";
constexpr const char* kToken = "session-token-1234";
constexpr const char* kSecret = "session-secret-5678";

class HttpManTest : public testing::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Lets Debug lines through; the log test's check that no secret is written would prove
        // less if those lines were filtered out.
        engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
        ASSERT_TRUE(service_.Start());
        const std::string address = service_.Address();  // "http://127.0.0.1:PORT"
        const size_t colon = address.rfind(':');
        man().SetServiceEndpoint({address.substr(0, colon), address.substr(colon + 1), kAppSecret});
        man().SetModeratorKey("mod-key");
        HttpMan::PlayerLink link;
        link.deviceId = [] { return std::string(kDeviceId); };
        link.playerName = [] { return std::string("User_42"); };
        // The upload bodies expected below carry "User_42" although this answers false, so the
        // name is sent either way.
        link.hasPlayerName = [] { return false; };
        // Reads played_ at the time of the call, so a test can fill the list after SetUp has run.
        link.playedChallengeList = [this] { return played_; };
        link.updatePlayerId = [this](int32_t id) { playerId_ = id; };
        man().SetPlayerLink(link);
    }

    HttpMan& man() { return HttpMan::Instance(); }

    // Steps until the callback has filled the slot. On a timeout the EXPECT fails the test, and
    // T{} is returned instead of reading an empty optional, so the caller can carry on.
    template <class T>
    T Await(std::optional<T>& slot) {
        EXPECT_TRUE(StepUntil([&] { return slot.has_value(); }));
        return slot.value_or(T{});
    }

    // Signs in with a reply that holds kToken, kSecret and player id 42, and returns what the
    // callback reported. The reply stays set for "/session/login" until a test replaces it. The
    // default "" is a device-only sign-in.
    bool SignIn(const std::string& socialToken = "") {
        service_.SetReply("/session/login",
                          {200, std::string(R"({"errno":0,"errmsg":"","data":{"playerId":42,"token":")") +
                                    kToken + R"(","secret":")" + kSecret + R"("}})"});
        std::optional<bool> ok;
        man().Login(socialToken, [&](bool r) { ok = r; });
        return Await(ok);
    }

    // Sends one request and waits for whatever callback it has (or for the answer).
    void Run(const std::function<void(std::function<void()>)>& send) {
        bool done = false;
        // The sender has to hand this closure on to the operation's callback; the result is
        // dropped, since only the arrival matters here.
        send([&] { done = true; });
        EXPECT_TRUE(StepUntil([&] { return done; }));
    }

    // The stub player link ties the two fields after this one to HttpMan: played_ is the source of
    // "excludes" in a list request, and playerId_ receives the id from a sign-in, staying 0 until
    // then.
    testing::FakeLevelService service_;
    std::vector<int32_t> played_;
    int32_t playerId_ = 0;
};

// Sends each operation once without a session and compares the request with a table row. Only the
// "/level_auth" paths are signed; the review list and the tools carry the moderator key instead.
TEST_F(HttpManTest, EveryOperationSendsItsRecordToItsPath) {
    played_ = {3, 9};
    struct Case {
        std::string path;
        std::string body;
        bool isSigned;
        bool moderated;
        std::function<void(HttpMan&, std::function<void()>)> send;
    };
    // Bodies are compared as exact text, so field order counts: an edit writes token, content and
    // playerName from its base records before its own id. Level content is a string inside the
    // JSON, so {"e":1} arrives with its quotes escaped.
    const std::vector<Case> cases = {
        {"/level_auth/upload", R"({"token":"","content":"{\"e\":1}","playerName":"User_42"})", true, false,
         [](HttpMan& m, auto done) { m.UploadLevel(R"({"e":1})", [done](bool) { done(); }); }},
        {"/level_auth/edit", R"({"token":"","content":"c","playerName":"User_42","id":5})", true, false,
         [](HttpMan& m, auto done) { m.EditLevel("c", 5, [done](bool) { done(); }); }},
        {"/level_auth/my_list", R"({"token":""})", true, false,
         [](HttpMan& m, auto done) { m.FetchMyLevels([done](bool, const auto&) { done(); }); }},
        {"/level_auth/delete", R"({"token":"","levelId":5})", true, false,
         [](HttpMan& m, auto done) { m.RemoveLevel(5, [done](bool, const std::string&) { done(); }); }},
        {"/level/list", R"({"limit":30,"type":2,"excludes":[3,9]})", false, false,
         [](HttpMan& m, auto done) {
             m.FetchLevels(LevelType::LikeSort, 30, [done](bool, const auto&) { done(); });
         }},
        {"/level/feedback", R"({"like":true,"levelId":5})", false, false,
         [](HttpMan& m, auto done) { m.FeedBackLevel(5, true, [done](bool) { done(); }); }},
        {"/level/challenge_count", R"({"levelId":5})", false, false,
         [](HttpMan& m, auto done) { m.AddChallengeLevelCount(5, [done](bool) { done(); }); }},
        {"/level/win_count", R"({"levelId":5})", false, false,
         [](HttpMan& m, auto done) { m.AddLevelWinCount(5, [done](bool) { done(); }); }},
        {"/level/review_list", R"({"token":""})", false, true,
         [](HttpMan& m, auto done) { m.FetchReviewLevels([done](bool, const auto&) { done(); }); }},
        {"/tools/review", R"({"levelId":5,"approved":false,"deleted":true})", false, true,
         [](HttpMan& m, auto done) {
             m.ReviewLevel(5, false, true, [done](bool, const std::string&) { done(); });
         }},
        {"/tools/recommend", R"({"levelId":5})", false, true,
         [](HttpMan& m, auto done) { m.RecommendLevel(5, [done](bool, const std::string&) { done(); }); }},
    };
    for (const Case& c : cases) {
        Run([&](std::function<void()> done) { c.send(man(), done); });
        // Run has waited for the answer, so the last request received is the one this row sent.
        const auto got = service_.last();
        EXPECT_EQ(got.path, c.path);
        EXPECT_EQ(got.body, c.body) << c.path;
        EXPECT_EQ(got.contentType, "application/json;charset=UTF-8") << c.path;
        // Before any sign-in: token "" and the checksum with an empty secret.
        EXPECT_EQ(got.checksum, c.isSigned ? engine::Sha1Hex(c.body) : "") << c.path;
        EXPECT_EQ(got.hasModeratorKey, c.moderated) << c.path;
        if (c.moderated) {
            EXPECT_EQ(got.moderatorKey, "mod-key");
        }
    }

    // The three tool calls have no callback: wait for the server to see them.
    man().FixWinRate();
    man().FixLikeRate();
    man().CancelRecommend();
    // Eleven rows plus three tool calls make 14 requests. This must be an ASSERT, because the loop
    // below indexes up to that count.
    ASSERT_TRUE(StepUntil([&] { return service_.received().size() == cases.size() + 3; }));
    std::vector<std::string> tools;
    for (size_t i = cases.size(); i < cases.size() + 3; ++i) {
        const auto r = service_.received()[i];
        EXPECT_EQ(r.body, R"({"token":""})");
        EXPECT_TRUE(r.hasModeratorKey);
        tools.push_back(r.path);
    }
    // The three calls were started together and may arrive in any order, so the paths are sorted
    // before comparing.
    std::sort(tools.begin(), tools.end());
    EXPECT_EQ(tools, (std::vector<std::string>{"/tools/cancel_recommend", "/tools/fix_like_rate",
                                               "/tools/fix_win_rate"}));
}

// Follows the session from sign-in to use: the token goes into the body of the next owner request,
// while the secret only goes into its checksum.
TEST_F(HttpManTest, SignInHoldsTheSessionAndSignsOwnerRequestsWithIt) {
    EXPECT_FALSE(man().IsLogined());
    ASSERT_TRUE(SignIn("fb-token"));
    const auto login = service_.last();
    EXPECT_EQ(login.body,
              std::string(R"({"facebookToken":"fb-token","deviceId":"device-7","platform":3,"checksum":")") +
                  engine::Sha1Hex(std::string(kDeviceId) + kAppSecret) + R"("})");
    // The sign-in carries its checksum inside the body, over "device-7app-secret", so its URL has
    // none.
    EXPECT_EQ(login.checksum, "");
    EXPECT_TRUE(man().IsLogined());
    EXPECT_EQ(playerId_, 42);

    std::optional<bool> ok;
    man().UploadLevel("c", [&](bool r) { ok = r; });
    EXPECT_TRUE(Await(ok));
    const auto upload = service_.last();
    EXPECT_EQ(upload.body,
              std::string(R"({"token":")") + kToken + R"(","content":"c","playerName":"User_42"})");
    // Computed over the body as received, so it also shows that the signed text and the sent text
    // are the same bytes.
    EXPECT_EQ(upload.checksum, engine::Sha1Hex(upload.body + kSecret));
    EXPECT_EQ(upload.target, "/level_auth/upload?checksum=" + upload.checksum);
}

// Each bad answer must report false and leave the earlier token and secret in use.
TEST_F(HttpManTest, FailedSignInKeepsThePreviousSession) {
    ASSERT_TRUE(SignIn());
    // In order: an error from the service, an answer without data, a token of the wrong type, a
    // good body under HTTP 500, and text that is not JSON. The 500 row would replace the secret
    // with "y" if the status were ignored.
    const Reply failures[] = {
        {200, R"({"errno":3,"errmsg":"bad checksum"})"},
        {200, R"({"errno":0})"},  // no token: nothing to sign in with
        {200, R"({"errno":0,"data":{"token":7}})"},
        {500, R"({"errno":0,"data":{"token":"x","secret":"y"}})"},
        {200, "<html>"},
    };
    for (const Reply& reply : failures) {
        service_.SetReply("/session/login", reply);
        std::optional<bool> ok;
        man().Login("", [&](bool r) { ok = r; });
        EXPECT_FALSE(Await(ok)) << reply.body;
    }
    std::optional<bool> ok;
    man().UploadLevel("c", [&](bool r) { ok = r; });
    Await(ok);
    // A match with kSecret proves that none of the five answers touched the session.
    EXPECT_EQ(service_.last().checksum, engine::Sha1Hex(service_.last().body + kSecret));
}

// Gives the same reply to three operations with different callback types, so one row fixes how an
// answer turns into a plain flag, a flag with a list, and a flag with a message.
TEST_F(HttpManTest, AnswersMapToTheCallbackContracts) {
    struct Case {
        Reply reply;
        bool result;                   // ResultAction
        bool levelsOk;                 // LevelsAction flag
        std::optional<size_t> levels;  // LevelsAction list size, none for no list
        bool messageOk;                // MessageAction flag
        std::string message;           // MessageAction text
    };
    // An error number from the service passes its own errmsg on. A status of 404, an empty or
    // non-JSON body, or "errno" written as a string gives "network error!" instead. Missing data
    // is still a success, but with no list, which differs from an empty one.
    const Case cases[] = {
        {{200, R"({"errno":0,"errmsg":"done","data":[{"_id":1},{"_id":2}]})"}, true, true, 2, true, "done"},
        {{200, R"({"errno":0})"}, true, true, std::nullopt, true, ""},
        {{200, R"({"errno":3,"errmsg":"bad checksum"})"}, false, false, std::nullopt, false, "bad checksum"},
        {{404, R"({"errno":0,"data":[]})"}, false, false, std::nullopt, false, "network error!"},
        {{200, "not json"}, false, false, std::nullopt, false, "network error!"},
        {{200, R"({"errno":"0"})"}, false, false, std::nullopt, false, "network error!"},
        // A badly typed level is skipped; the list keeps the others.
        {{200, R"({"errno":0,"data":[{"_id":1.5},{"_id":2}]})"}, true, true, 1, true, ""},
        {{200, ""}, false, false, std::nullopt, false, "network error!"},
    };
    for (const Case& c : cases) {
        for (const char* path : {"/level/feedback", "/level/list", "/tools/review"})
            service_.SetReply(path, c.reply);
        std::optional<bool> result;
        // The outer optional tells whether the callback came, the inner one whether it brought a
        // list.
        std::optional<std::pair<bool, std::optional<std::vector<ServerLevelConfig>>>> levels;
        std::optional<std::pair<bool, std::string>> message;
        man().FeedBackLevel(1, true, [&](bool ok) { result = ok; });
        man().FetchLevels(LevelType::Newest, 30, [&](bool ok, const auto& l) { levels.emplace(ok, l); });
        man().ReviewLevel(1, true, false, [&](bool ok, const std::string& m) { message.emplace(ok, m); });
        // The callbacks hold references to this iteration's locals, so all three must have come
        // before the loop goes on.
        ASSERT_TRUE(StepUntil([&] { return result && levels && message; }));
        EXPECT_EQ(*result, c.result) << c.reply.body;
        EXPECT_EQ(levels->first, c.levelsOk) << c.reply.body;
        EXPECT_EQ(levels->second.has_value(), c.levels.has_value()) << c.reply.body;
        // If only one side has a list, the check above has already failed; this guard just avoids
        // reading an empty optional.
        if (levels->second && c.levels) {
            EXPECT_EQ(levels->second->size(), *c.levels);
        }
        EXPECT_EQ(message->first, c.messageOk) << c.reply.body;
        EXPECT_EQ(message->second, c.message) << c.reply.body;
    }
}

// A server that gives no answer must end each call through its callback, with the same values as
// any other network failure.
TEST_F(HttpManTest, SilentServerGivesTheTimeoutFailures) {
    engine::net::testing::SilentServer silent;
    ASSERT_TRUE(silent.ok());
    const std::string address = silent.Url();
    const size_t colon = address.rfind(':');
    man().SetServiceEndpoint({address.substr(0, colon), address.substr(colon + 1), kAppSecret});
    // Shortened to 100 ms so that the test does not have to sit through the usual wait.
    HttpManager::Instance().SetJsonPostTimeout(std::chrono::milliseconds(100));
    std::optional<bool> login;
    std::optional<std::pair<bool, bool>> levels;
    std::optional<std::pair<bool, std::string>> review;
    man().Login("", [&](bool ok) { login = ok; });
    man().FetchLevels(LevelType::Random, 30,
                      [&](bool ok, const auto& l) { levels.emplace(ok, l.has_value()); });
    man().ReviewLevel(1, true, false, [&](bool ok, const std::string& m) { review.emplace(ok, m); });
    ASSERT_TRUE(StepUntil([&] { return login && levels && review; }));
    EXPECT_FALSE(*login);
    EXPECT_EQ(*levels, std::make_pair(false, false));
    EXPECT_EQ(*review, std::make_pair(false, std::string("network error!")));
    EXPECT_FALSE(man().IsLogined());
}

// Without SetServiceEndpoint, the address and the secret must both come from the table entry that
// matches the server type.
TEST_F(HttpManTest, WithoutAnOverrideTheServerTypeChoosesTheConfiguredEntry) {
    const std::string address = service_.Address();
    const size_t colon = address.rfind(':');
    auto& servers = ConfigMan::Instance().serverConfig;
    // Only the debug entry leads to the fake service, so a request sent by the release entry would
    // not show up there.
    servers.release = {"http://127.0.0.1", "1", "release-secret"};
    servers.debug = {address.substr(0, colon), address.substr(colon + 1), "debug-secret"};
    engine::Node::DestroyImmediate(HttpMan::Instance().node());  // a fresh client, no override
    // The link installed by SetUp went with the destroyed client; a sign-in needs at least the
    // device id.
    HttpMan::PlayerLink link;
    link.deviceId = [] { return std::string("d"); };
    man().SetPlayerLink(link);
    // The server type is global, so it is put back once the answer is in; otherwise later tests
    // would run with Debug.
    const ServerType saved = AppConstant::ServerType;
    AppConstant::ServerType = ServerType::Debug;
    std::optional<bool> ok;
    man().Login("", [&](bool r) { ok = r; });
    Await(ok);
    AppConstant::ServerType = saved;
    EXPECT_EQ(service_.last().path, "/session/login");
    // The device id "d" followed by "debug-secret" gives "ddebug-secret", which shows that the
    // entry's secret was used and not just its address.
    EXPECT_NE(service_.last().body.find(engine::Sha1Hex("ddebug-secret")), std::string::npos);
}

TEST_F(HttpManTest, AddressWithQueryGetsAmpersandChecksum) {
    const std::string address = service_.Address();
    const size_t colon = address.rfind(':');
    // The query is slipped in through the port text. The operation's path is appended after it, so
    // the URL already holds a '?' when it is signed.
    man().SetServiceEndpoint({address.substr(0, colon), address.substr(colon + 1) + "/v?app=1", kAppSecret});
    std::optional<bool> ok;
    man().UploadLevel("c", [&](bool r) { ok = r; });
    Await(ok);
    const auto got = service_.last();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(got.target.rfind("/v?app=1/level_auth/upload&checksum=", 0), 0u) << got.target;
    // Nobody has signed in, so the secret is empty and the checksum covers the body alone.
    EXPECT_EQ(got.checksum, engine::Sha1Hex(got.body));
}

TEST_F(HttpManTest, LogLinesNameTheResultButNoTokenOrSecret) {
    // Starts before the sign-in so that the lines of that call are searched for secrets too.
    engine::LogCapture log;
    ASSERT_TRUE(SignIn("social-token-abc"));
    std::optional<bool> ok;
    man().UploadLevel("c", [&](bool r) { ok = r; });
    Await(ok);
    service_.SetReply("/tools/review", {404, "{}"});
    std::optional<bool> reviewed;
    man().ReviewLevel(1, true, false, [&](bool r, const std::string&) { reviewed = r; });
    Await(reviewed);
    EXPECT_TRUE(log.Contains("login result:True"));
    EXPECT_TRUE(log.Contains("upload level result:True"));
    EXPECT_TRUE(log.Contains("review level result:False"));
    EXPECT_TRUE(log.Contains("Post Url:"));
    // Each call names itself.
    const std::pair<const char*, std::function<void()>> named[] = {
        {"delete level result:", [&] { man().RemoveLevel(1, {}); }},
        {"recommend level result:", [&] { man().RecommendLevel(1, {}); }},
        {"fix win rate result:", [&] { man().FixWinRate(); }},
        {"fix like rate result:", [&] { man().FixLikeRate(); }},
        {"cancel recommend result:", [&] { man().CancelRecommend(); }},
    };
    for (const auto& [prefix, send] : named) {
        send();
        EXPECT_TRUE(StepUntil([&] { return log.Contains(prefix); })) << prefix;
    }
    // Comes last so that it covers the lines of every call made above.
    for (const char* secret : {kToken, kSecret, kAppSecret, "social-token-abc", "mod-key"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

}  // namespace
}  // namespace vorbel
