/*
 * Drives the level server over its HTTP routes, from login, upload and review to listing, editing
 * and deleting, and checks the answers that players and moderators get. A test logs in for a token
 * and a secret, puts the token in the JSON body and signs that body with the secret; moderator
 * routes take a key instead. Refusals are read from the errno in the answer, mostly behind a plain
 * HTTP 200. Time stands still unless a test moves nowMs_, so order, list age, resends and session
 * expiry depend on those steps. The last statement runs the whole suite once per kind of store.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "server/Signing.h"
#include "server/tests/ServerFixture.h"

namespace vorbel::server {
namespace {

using testkit::EditBody;
using testkit::LevelIdBody;
using testkit::Reply;
using testkit::SampleLevelContent;
using testkit::TokenBody;
using testkit::UploadBody;

// List type passed to List and ListIds. The hand-written bodies further down spell the same list
// as "type":3, so both must change together.
constexpr int kNewest = 3;

// Reply::json sorts keys, so the answer's own order is read with ordered_json.
std::vector<std::string> KeyOrder(const nlohmann::ordered_json& object) {
    // ordered_json keeps the keys in the order they were parsed, which is their order in the
    // answer's text.
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Adds nothing to the fixture; it gives the suite its own name, which the instantiation at the end
// refers to.
class LevelServerTest : public ServerFixture {};

// Follows one level through its states: awaiting review, listed, edited and awaiting review again,
// then deleted. The steps build on each other, so moving one changes what the later ones see.
TEST_P(LevelServerTest, LevelLifecycleFromUploadToDelete) {
    const testkit::Session alice = Login("device-alice");
    EXPECT_GT(alice.playerId, 0);
    EXPECT_EQ(alice.token.size(), 64u);
    EXPECT_EQ(alice.secret.size(), 64u);
    // The device id identifies the player: a second login gives the same playerId but a fresh
    // token.
    const testkit::Session again = Login("device-alice");
    EXPECT_EQ(again.playerId, alice.playerId);
    EXPECT_NE(again.token, alice.token);

    const std::string content = SampleLevelContent(6, 1);
    const int64_t id = Upload(alice, content, "Alice");
    // Fatal, unlike the checks around it, because the steps below address the level by this id.
    ASSERT_GT(id, 0);
    EXPECT_TRUE(ListIds(kNewest).empty()) << "awaiting review";

    const Reply review = Moderate("/level/review_list", TokenBody(""));
    // Also fatal: the const json below is read at index 0, and nlohmann's const operator[] must
    // not be used on an element that does not exist.
    ASSERT_EQ(Ids(review), std::vector<int64_t>{id});
    const auto& pending = review.json["data"][0];
    EXPECT_EQ(pending["content"], content);
    EXPECT_EQ(pending["playerName"], "Alice");
    EXPECT_EQ(pending["playerId"], alice.playerId);
    // An exact time can be expected because this test has not moved nowMs_ yet: the text is
    // 1,700,000,000 seconds after the Unix epoch.
    EXPECT_EQ(pending["createdAt"], "2023-11-14T22:13:20.000Z");
    EXPECT_EQ(pending["approved"], false);
    EXPECT_EQ(pending["deleted"], false);
    Approve(id);
    EXPECT_TRUE(Ids(Moderate("/level/review_list", TokenBody(""))).empty());

    // The approval shows although the clock has not moved since the empty list above, so a change
    // of approval must not wait for the kept list to age out. The counts further down may wait.
    EXPECT_EQ(ListIds(kNewest), std::vector<int64_t>{id});
    // The same query with the level's own id in the excludes leaves nothing over.
    EXPECT_TRUE(ListIds(kNewest, 30, {id}).empty());

    // One like and one dislike, then two challenges and one win. The list must later show
    // likeCount 1, so the dislike neither adds to that count nor takes from it.
    EXPECT_EQ(
        client_->Post("/level/feedback", R"({"like":true,"levelId":)" + std::to_string(id) + "}").errnoValue,
        0);
    EXPECT_EQ(
        client_->Post("/level/feedback", R"({"like":false,"levelId":)" + std::to_string(id) + "}").errnoValue,
        0);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(client_->Post("/level/challenge_count", LevelIdBody(id)).errnoValue, 0);
    EXPECT_EQ(client_->Post("/level/win_count", LevelIdBody(id)).errnoValue, 0);

    // FetchLevelsResult of ServerLevelConfig, with the client's field names, order and types.
    nowMs_ += ServicePolicy{}.listCacheMs;  // counts show once the kept list has aged out
    const Reply listed = List(kNewest, 30);
    // The body is parsed a second time for the key order alone; the values below are read from
    // listed.json.
    const auto ordered = nlohmann::ordered_json::parse(listed.body);
    EXPECT_EQ(KeyOrder(ordered), (std::vector<std::string>{"errno", "errmsg", "data"}));
    EXPECT_EQ(KeyOrder(ordered["data"][0]),
              (std::vector<std::string>{"_id", "playerId", "playerName", "content", "likeCount",
                                        "challengeCount", "winCount", "createdAt", "deleted", "approved"}));
    const auto& level = listed.json["data"][0];
    // The types need their own checks because nlohmann compares numbers by value: 1 == 1.0 holds,
    // so the count checks below would also accept a float.
    EXPECT_TRUE(level["_id"].is_number_integer() && level["playerId"].is_number_integer());
    EXPECT_TRUE(level["playerName"].is_string() && level["content"].is_string() &&
                level["createdAt"].is_string());
    EXPECT_TRUE(level["deleted"].is_boolean() && level["approved"].is_boolean());
    EXPECT_EQ(level["likeCount"], 1);
    EXPECT_EQ(level["challengeCount"], 2);
    EXPECT_EQ(level["winCount"], 1);

    // Reused for each my_list request in this test. The checksum covers the body text, so the same
    // text and secret can be signed again.
    const std::string mine = TokenBody(alice.token);
    Reply myList = client_->PostSigned("/level_auth/my_list", mine, alice.secret);
    ASSERT_EQ(Ids(myList), std::vector<int64_t>{id});
    EXPECT_EQ(myList.json["data"][0]["approved"], true);

    // An edit replaces the content and sends the level back to review.
    const std::string edited = SampleLevelContent(10, 2);
    const std::string editBody = EditBody(alice, edited, "Alice", id);
    EXPECT_EQ(client_->PostSigned("/level_auth/edit", editBody, alice.secret).errnoValue, 0);
    // Like the approval, the edit takes effect in the list at once, without moving the clock. The
    // owner still sees the level below, with the new content and approved back to false.
    EXPECT_TRUE(ListIds(kNewest).empty());
    myList = client_->PostSigned("/level_auth/my_list", mine, alice.secret);
    EXPECT_EQ(myList.json["data"][0]["content"], edited);
    EXPECT_EQ(myList.json["data"][0]["approved"], false);
    EXPECT_EQ(myList.json["data"][0]["deleted"], false);
    EXPECT_EQ(Ids(Moderate("/level/review_list", TokenBody(""))), std::vector<int64_t>{id});

    const std::string deleteBody =
        R"({"token":")" + alice.token + R"(","levelId":)" + std::to_string(id) + "}";
    // After the owner's delete the level is gone from my_list as well, and counting a win for its
    // id gives the same errno as an id that never existed.
    EXPECT_EQ(client_->PostSigned("/level_auth/delete", deleteBody, alice.secret).errnoValue, 0);
    EXPECT_TRUE(Ids(client_->PostSigned("/level_auth/my_list", mine, alice.secret)).empty());
    EXPECT_EQ(client_->Post("/level/win_count", LevelIdBody(id)).errnoValue,
              static_cast<int>(Errno::NoSuchLevel));
}

// Covers what a moderator can decide: reject, approve, recommend, and take the recommendation
// back.
TEST_P(LevelServerTest, ModeratorDecisions) {
    const testkit::Session s = Login("device-mod");
    const int64_t rejected = Upload(s, SampleLevelContent(6, 1));
    const int64_t recommended = Upload(s, SampleLevelContent(6, 2));
    // Puts a second between the uploads, so that newer has a later creation time than the other
    // two and the order expected below does not rest on a tie.
    nowMs_ += 1000;
    const int64_t newer = Upload(s, SampleLevelContent(6, 3));
    Approve(newer);
    // Rejecting is a review with approved false and deleted true. The opposite contradiction, both
    // true, is refused in the test of hostile bodies.
    const std::string reject =
        R"({"levelId":)" + std::to_string(rejected) + R"(,"approved":false,"deleted":true})";
    EXPECT_EQ(Moderate("/tools/review", reject).errnoValue, 0);
    // Recommending from the review screen also approves.
    EXPECT_EQ(Moderate("/tools/recommend", LevelIdBody(recommended)).errnoValue, 0);
    // The recommended level comes first although it is older. It was not approved separately, so
    // its presence here also shows that recommending approved it.
    EXPECT_EQ(ListIds(1), (std::vector<int64_t>{recommended, newer}));
    EXPECT_TRUE(Ids(Moderate("/level/review_list", TokenBody(""))).empty());

    const Reply mine = client_->PostSigned("/level_auth/my_list", TokenBody(s.token), s.secret);
    for (const auto& level : mine.json["data"]) {
        // The right side is a comparison: deleted must be true for the rejected level and false
        // for any other level in the answer.
        EXPECT_EQ(level["deleted"], level["_id"] == rejected);
    }
    // The request names no level. Afterwards newer leads again by age, while the formerly
    // recommended level stays listed, so its approval outlives the recommendation.
    EXPECT_EQ(Moderate("/tools/cancel_recommend", TokenBody("")).errnoValue, 0);
    EXPECT_EQ(ListIds(1), (std::vector<int64_t>{newer, recommended}));
    // The two rate repairs are checked for success alone, not for the numbers they produce.
    EXPECT_EQ(Moderate("/tools/fix_win_rate", TokenBody("")).errnoValue, 0);
    EXPECT_EQ(Moderate("/tools/fix_like_rate", TokenBody("")).errnoValue, 0);
    EXPECT_EQ(Moderate("/tools/recommend", LevelIdBody(99999)).errnoValue,
              static_cast<int>(Errno::NoSuchLevel));
}

// One table of requests that must be refused, followed by a check that the target level is
// untouched and by the two ways a session ends.
TEST_P(LevelServerTest, RefusesBadSignaturesForeignTokensAndMissingModeratorKey) {
    const testkit::Session alice = Login("device-alice");
    const testkit::Session bob = Login("device-bob");
    const std::string content = SampleLevelContent(6, 1);
    const int64_t aliceLevel = Upload(alice, content, "Alice");
    Approve(aliceLevel);
    const std::string upload = UploadBody(alice, content, "Alice");
    // A session made up on the spot. Its case signs with the same "x", so the request is
    // consistent in itself and the unknown token decides the answer.
    const std::string ghostUpload = UploadBody({0, "not-a-token", "x"}, content, "Ghost");
    // Bob's edit and delete carry his own token and are signed with his own secret. What is wrong
    // is the owner of the level, and the answer is the errno of an unknown id, not one that
    // confirms the level exists.
    const std::string bobEdit = EditBody(bob, SampleLevelContent(6, 9), "Bob", aliceLevel);
    const std::string bobDelete =
        R"({"token":")" + bob.token + R"(","levelId":)" + std::to_string(aliceLevel) + "}";
    // Login has no session secret yet: its checksum travels inside the body and is made over the
    // device id, whereas the level_auth routes take theirs from the query.
    const std::string badLogin = R"({"facebookToken":"","deviceId":"device-eve","platform":3,"checksum":")" +
                                 SignText("device-eve", "guessed") + R"("})";

    struct Case {
        const char* name;
        std::string path;  // with the query, if any
        std::string body;
        std::string key;  // X-Moderator-Key, empty for none
        Errno expected;
    };
    const std::string sig = "?checksum=";
    // The signature cases differ from a good request in one thing each. In "other body's checksum"
    // the secret is right, but the signed text has one extra space, which is enough to give
    // another checksum.
    const Case cases[] = {
        {"wrong secret", "/level_auth/upload" + sig + SignText(upload, "guess"), upload, "",
         Errno::BadChecksum},
        {"other body's checksum", "/level_auth/upload" + sig + SignText(upload + " ", alice.secret), upload,
         "", Errno::BadChecksum},
        {"no checksum", "/level_auth/upload", upload, "", Errno::BadChecksum},
        {"another session's secret", "/level_auth/upload" + sig + SignText(upload, bob.secret), upload, "",
         Errno::BadChecksum},
        {"unknown token", "/level_auth/upload" + sig + SignText(ghostUpload, "x"), ghostUpload, "",
         Errno::NotLoggedIn},
        {"foreign edit", "/level_auth/edit" + sig + SignText(bobEdit, bob.secret), bobEdit, "",
         Errno::NoSuchLevel},
        {"foreign delete", "/level_auth/delete" + sig + SignText(bobDelete, bob.secret), bobDelete, "",
         Errno::NoSuchLevel},
        {"my list unsigned", "/level_auth/my_list", TokenBody(alice.token), "", Errno::BadChecksum},
        {"login checksum", "/session/login", badLogin, "", Errno::BadChecksum},
        {"review list no key", "/level/review_list", TokenBody(""), "", Errno::ModeratorKeyRequired},
        {"review wrong key", "/tools/review",
         R"({"levelId":)" + std::to_string(aliceLevel) + R"(,"approved":false,"deleted":true})", "guess",
         Errno::ModeratorKeyRequired},
        {"recommend no key", "/tools/recommend", LevelIdBody(aliceLevel), "", Errno::ModeratorKeyRequired},
        {"cancel no key", "/tools/cancel_recommend", TokenBody(""), "", Errno::ModeratorKeyRequired},
        {"fix win no key", "/tools/fix_win_rate", TokenBody(""), "", Errno::ModeratorKeyRequired},
        {"fix like no key", "/tools/fix_like_rate", TokenBody(""), "", Errno::ModeratorKeyRequired},
    };
    // PostModerator serves all cases because the path goes in as written, with its query, so a
    // wrong or absent checksum reaches the server unchanged. The status stays 200; the refusal is
    // in the errno.
    for (const Case& c : cases) {
        const Reply reply = client_->PostModerator(c.path, c.body, c.key);
        EXPECT_EQ(reply.status, 200) << c.name;
        EXPECT_EQ(reply.errnoValue, static_cast<int>(c.expected)) << c.name << ": " << reply.body;
    }
    // Nothing above changed Alice's level.
    const Reply listed = List(kNewest, 30);
    ASSERT_EQ(Ids(listed), std::vector<int64_t>{aliceLevel});
    EXPECT_EQ(listed.json["data"][0]["content"], content);

    // A player keeps only the newest sessions, and sessions expire.
    const testkit::Session first = Login("device-carol");
    // With the login above that makes nine sessions for one player. The request below is signed
    // correctly with the oldest one's secret, so NotLoggedIn means that session was dropped.
    for (int i = 0; i < 8; ++i) Login("device-carol");
    EXPECT_EQ(client_->PostSigned("/level_auth/my_list", TokenBody(first.token), first.secret).errnoValue,
              static_cast<int>(Errno::NotLoggedIn));
    // 31 days are 2,678,400,000 ms, more than a 32-bit int can hold (2,147,483,647), so the
    // product has to be computed in int64_t from its first factor.
    nowMs_ += int64_t{31} * 24 * 3600 * 1000;
    // The body and secret still match from the start of the test; the age of the session is what
    // changed.
    EXPECT_EQ(client_->PostSigned("/level_auth/upload", upload, alice.secret).errnoValue,
              static_cast<int>(Errno::NotLoggedIn));
}

// Checks the limits of level content and player names from both sides: 6 and 50 elements pass, 5
// and 51 do not.
TEST_P(LevelServerTest, UploadValidatesContentAndPlayerName) {
    const testkit::Session s = Login("device-author");
    std::string padded = SampleLevelContent(6, 1);
    padded.resize(kMaxLevelContentBytes + 1, ' ');  // still valid JSON, but too large
    // Names are measured in characters, not bytes: these 64 bytes pass as 32 characters, while 33
    // plain letters fail at 33 bytes. One more accent in the table makes 33 characters and fails
    // too.
    std::string accents;
    for (int i = 0; i < 32; ++i) accents += "\xC3\xA9";  // 32 characters, 64 bytes

    struct Case {
        const char* name;
        std::string content;
        // Spaces and invisible characters are refused when nothing visible is left, yet allowed
        // between visible ones, as in "Ann Lee" or a joined emoji. Control characters, direction
        // controls and line or paragraph separators are refused wherever they stand.
        std::string playerName;
        Errno expected;
    };
    // Some literals need care when edited. A hex escape takes in all hex digits that follow, so
    // "\xAE" and "eeL" are separate pieces; joined, the e's would become part of the escape. The
    // name with a NUL passes its length of 4, because the constructor would otherwise stop at the
    // NUL.
    const Case cases[] = {
        {"smallest level", SampleLevelContent(6, 1), "A", Errno::Ok},
        {"largest level", SampleLevelContent(50, 1), "A", Errno::Ok},
        {"too few elements", SampleLevelContent(5, 1), "A", Errno::InvalidContent},
        {"too many elements", SampleLevelContent(51, 1), "A", Errno::InvalidContent},
        {"not content", "{\"elements\":7}", "A", Errno::InvalidContent},
        {"not JSON", "level", "A", Errno::InvalidContent},
        {"empty", "", "A", Errno::InvalidContent},
        {"over 64 KiB", padded, "A", Errno::InvalidContent},
        {"32 characters", SampleLevelContent(6, 1), accents, Errno::Ok},
        {"no name", SampleLevelContent(6, 1), "", Errno::InvalidPlayerName},
        {"33 characters", SampleLevelContent(6, 1), std::string(33, 'a'), Errno::InvalidPlayerName},
        {"33 accented characters", SampleLevelContent(6, 1), accents + "\xC3\xA9", Errno::InvalidPlayerName},
        {"four-byte characters", SampleLevelContent(6, 1), "\xF0\x9F\x8E\x88 Balloon", Errno::Ok},
        {"inner space", SampleLevelContent(6, 1), "Ann Lee", Errno::Ok},
        {"NUL inside", SampleLevelContent(6, 1), std::string("An\0n", 4), Errno::InvalidPlayerName},
        {"newline", SampleLevelContent(6, 1), "Ann\nLee", Errno::InvalidPlayerName},
        {"C1 control", SampleLevelContent(6, 1), "Ann\xC2\x85", Errno::InvalidPlayerName},
        {"only spaces", SampleLevelContent(6, 1), "   ", Errno::InvalidPlayerName},
        {"only wide spaces", SampleLevelContent(6, 1), "\xE3\x80\x80\xC2\xA0", Errno::InvalidPlayerName},
        {"only zero-width", SampleLevelContent(6, 1), "\xE2\x80\x8B\xE2\x80\x8D\xEF\xBB\xBF",
         Errno::InvalidPlayerName},
        {"only fillers", SampleLevelContent(6, 1), "\xE3\x85\xA4\xE2\xA0\x80 ", Errno::InvalidPlayerName},
        {"zero-width joiner in an emoji", SampleLevelContent(6, 1),
         "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80", Errno::Ok},
        {"right-to-left override", SampleLevelContent(6, 1),
         "Ann\xE2\x80\xAE"
         "eeL",
         Errno::InvalidPlayerName},
        {"left-to-right embedding", SampleLevelContent(6, 1),
         "\xE2\x80\xAA"
         "Ann",
         Errno::InvalidPlayerName},
        {"first-strong isolate", SampleLevelContent(6, 1), "Ann\xE2\x81\xA8", Errno::InvalidPlayerName},
        {"pop directional isolate", SampleLevelContent(6, 1), "Ann\xE2\x81\xA9", Errno::InvalidPlayerName},
        {"line separator", SampleLevelContent(6, 1), "Ann\xE2\x80\xA8Lee", Errno::InvalidPlayerName},
        {"paragraph separator", SampleLevelContent(6, 1), "Ann\xE2\x80\xA9", Errno::InvalidPlayerName},
    };
    // Many cases repeat the content that the first one stored, with the clock standing still. A
    // bad name must be refused even then, so names are checked before an upload is matched to an
    // earlier one.
    for (const Case& c : cases) {
        const std::string body = UploadBody(s, c.content, c.playerName);
        const Reply reply = client_->PostSigned("/level_auth/upload", body, s.secret);
        EXPECT_EQ(reply.errnoValue, static_cast<int>(c.expected)) << c.name << ": " << reply.body;
    }
    // Content must arrive as a string holding JSON. An object in its place is a malformed request,
    // BadRequest, while a string that is no valid level gives InvalidContent.
    const std::string wrongType =
        R"({"token":")" + s.token + R"(","content":{"elements":[]},"playerName":"A"})";
    EXPECT_EQ(client_->PostSigned("/level_auth/upload", wrongType, s.secret).errnoValue,
              static_cast<int>(Errno::BadRequest));
    // Edits are validated alike.
    const int64_t id = Upload(s, SampleLevelContent(6, 1));
    // Three elements are under the minimum of six; the id and signature are good, so the content
    // decides.
    const std::string badEdit = EditBody(s, SampleLevelContent(3, 1), "A", id);
    EXPECT_EQ(client_->PostSigned("/level_auth/edit", badEdit, s.secret).errnoValue,
              static_cast<int>(Errno::InvalidContent));
}

// A retried or replayed signed upload must not store the level twice.
TEST_P(LevelServerTest, AnUploadSentAgainWithinTenMinutesAnswersWithTheFirstLevel) {
    const testkit::Session alice = Login("device-again-a");
    const testkit::Session bob = Login("device-again-b");
    const std::string content = SampleLevelContent(6, 1);
    const std::string body = UploadBody(alice, content, "Alice");
    // Signs whatever body it gets with Alice's secret and returns the level id, or 0 if data has
    // no _id. The caller's check for an id above 0 catches that.
    const auto upload = [&](const std::string& b) {
        const Reply reply = client_->PostSigned("/level_auth/upload", b, alice.secret);
        EXPECT_EQ(reply.errnoValue, 0) << reply.body;
        return reply.json["data"].value("_id", int64_t{0});
    };
    const int64_t first = upload(body);
    ASSERT_GT(first, 0);
    EXPECT_EQ(upload(body), first) << "the same signed request again";
    // The name changes the body and its checksum, yet the first id comes back: an upload counts as
    // repeated by player and content, not by the bytes of the request.
    EXPECT_EQ(upload(UploadBody(alice, content, "Alice again")), first) << "another name, same content";
    EXPECT_NE(upload(UploadBody(alice, SampleLevelContent(7, 1), "Alice")), first) << "other content";
    EXPECT_NE(Upload(bob, content, "Bob"), first) << "another player's upload is his own";
    // 600,001 ms after the first upload, one past the ten minutes. The repeats in between were
    // sent with the clock still, so they cannot show whether a repeat would extend the time.
    nowMs_ += 10 * 60 * 1000 + 1;
    EXPECT_NE(upload(body), first) << "after ten minutes it is a new level";
    const Reply mine =
        client_->PostSigned("/level_auth/my_list", testkit::TokenBody(alice.token), alice.secret);
    ASSERT_TRUE(mine.json["data"].is_array());
    // Three levels: the first, the one with other content, and the one stored after ten minutes.
    // The two repeats added none, and Bob's level is not hers.
    EXPECT_EQ(mine.json["data"].size(), 3u);
}

// Sends malformed and extreme bodies one after another to the same server, then uses it normally,
// so a case that broke it would show in the ones after it.
TEST_P(LevelServerTest, HostileBodiesGetErrorAnswersAndTheServerKeepsServing) {
    const testkit::Session s = Login("device-host");
    const int64_t id = Upload(s, SampleLevelContent(6, 1));
    Approve(id);

    std::string manyExcludes = R"({"limit":30,"type":3,"excludes":[)";
    // The <= is intended: it writes kMaxExcludes + 1 entries, one over the limit, all of the right
    // type.
    for (size_t i = 0; i <= kMaxExcludes; ++i) manyExcludes += (i ? ",1" : "1");
    manyExcludes += "]}";
    // 100,000 brackets are far less than the 600 KiB body below, and the expected answer is an
    // errno rather than 413. This case is about nesting depth, not size.
    const std::string deep =
        R"({"limit":30,"type":3,"excludes":)" + std::string(50000, '[') + std::string(50000, ']') + "}";
    // Valid JSON of the right shape, so its size alone leads to the 413.
    const std::string oversized = R"({"limit":30,"type":3,"pad":")" + std::string(600 * 1024, 'x') + "\"}";

    struct Case {
        const char* name;
        const char* path;
        std::string body;
        int status;
        int expectedErrno;  // -1: no JSON answer
    };
    // BadRequest stands for a body that cannot be read into its fields, InvalidValue for one that
    // can but asks for something not allowed. So limit "30" is bad and limit -1 is invalid.
    const int bad = static_cast<int>(Errno::BadRequest), invalid = static_cast<int>(Errno::InvalidValue);
    // The level_auth cases carry no checksum and still expect BadRequest, not BadChecksum: the
    // body has to be parsed before the checksum is judged, since the token that leads to the
    // secret is inside it.
    const Case cases[] = {
        {"not JSON", "/level/list", "give me levels", 200, bad},
        {"empty body", "/level/list", "", 200, bad},
        {"array body", "/level/list", "[3,30]", 200, bad},
        {"truncated", "/level/list", R"({"limit":30,"type":)", 200, bad},
        {"limit as text", "/level/list", R"({"limit":"30","type":3})", 200, bad},
        {"unknown list", "/level/list", R"({"limit":30,"type":99})", 200, invalid},
        {"my levels as list", "/level/list", R"({"limit":30,"type":0})", 200, invalid},
        {"negative limit", "/level/list", R"({"limit":-1,"type":3})", 200, invalid},
        {"overflowing number", "/level/list", R"({"limit":1e400,"type":3})", 200, bad},
        {"huge float limit", "/level/list", R"({"limit":1e300,"type":3})", 200, bad},
        {"beyond 64 bits", "/level/list", R"({"limit":99999999999999999999,"type":3})", 200, bad},
        {"beyond 32 bits", "/level/list", R"({"limit":9223372036854775807,"type":3})", 200, bad},
        {"mixed excludes", "/level/list", R"({"limit":30,"type":3,"excludes":[1,"a"]})", 200, bad},
        {"excludes object", "/level/list", R"({"limit":30,"type":3,"excludes":{"a":1}})", 200, bad},
        {"huge excludes", "/level/list", manyExcludes, 200, invalid},
        {"deep nesting", "/level/list", deep, 200, bad},
        {"bad UTF-8", "/session/login", "{\"deviceId\":\"\xFF\xFE\"}", 200, bad},
        {"numeric like", "/level/feedback", R"({"like":1,"levelId":1})", 200, bad},
        {"id as text", "/level/feedback", R"({"like":true,"levelId":"1"})", 200, bad},
        {"fractional id", "/level/challenge_count", R"({"levelId":1.5})", 200, bad},
        {"unknown level", "/level/challenge_count", R"({"levelId":424242})", 200,
         static_cast<int>(Errno::NoSuchLevel)},
        {"device id as number", "/session/login", R"({"deviceId":5})", 200, bad},
        {"token as number", "/level_auth/my_list", R"({"token":5})", 200, bad},
        {"broken upload", "/level_auth/upload", "{", 200, bad},
        {"oversized", "/level/list", oversized, 413, -1},
        {"unknown path", "/level/drop_tables", "{}", 404, -1},
    };
    for (const Case& c : cases) {
        const Reply reply = client_->Post(c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.errnoValue, c.expectedErrno) << c.name << ": " << reply.body.substr(0, 200);
    }
    // Numbers that no field can hold are named as such.
    for (const char* body : {R"({"limit":1e400,"type":3})", R"({"limit":99999999999999999999,"type":3})",
                             R"({"limit":30,"type":3,"excludes":[4294967296]})"}) {
        // 1e400 is beyond a double, the twenty nines are beyond 64 bits, and 4294967296 is 2^32,
        // one more than 32 bits can hold. All three must give the same wording, in the excludes as
        // in limit.
        const Reply reply = client_->Post("/level/list", body);
        EXPECT_NE(reply.json.value("errmsg", "").find("number out of range"), std::string::npos)
            << body << ": " << reply.body;
    }
    const std::string contradictory =
        R"({"levelId":)" + std::to_string(id) + R"(,"approved":true,"deleted":true})";
    EXPECT_EQ(Moderate("/tools/review", contradictory).errnoValue, invalid);
    // The level is still approved and listed, so the refused review changed nothing and the server
    // still answers after all the cases.
    EXPECT_EQ(ListIds(kNewest), std::vector<int64_t>{id});
}

TEST_P(LevelServerTest, LogsOneLinePerRequestWithoutTokensOrSecrets) {
    // Must come before the login, whose line is among the five counted below.
    engine::LogCapture log;
    const testkit::Session s = Login("device-log");
    const int64_t id = Upload(s, SampleLevelContent(6, 1));
    const std::string mine = TokenBody(s.token);
    client_->PostSigned("/level_auth/my_list", mine, s.secret);
    Moderate("/tools/recommend", LevelIdBody(id));
    List(kNewest, 30);

    const std::string& text = log.Text();
    // Five requests, five lines: login, upload, my_list, recommend and list. Any extra line logged
    // along the way fails the test, and so does a request added without raising the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
    // The status follows the path directly, so a logged query string would break the match for the
    // signed routes. The space after errno=0 ends the number.
    for (const char* line : {"POST /session/login 200 errno=0 ", "POST /level_auth/upload 200 errno=0 ",
                             "POST /level_auth/my_list 200 errno=0 ", "POST /tools/recommend 200 errno=0 ",
                             "POST /level/list 200 errno=0 "}) {
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << text;
    }
    EXPECT_TRUE(log.Contains(" ms\n"));
    // The third entry is the checksum of the my_list request, which travels in its query. The two
    // constants are turned into std::string because a braced list in a range-for needs one element
    // type.
    for (const std::string& secret :
         {s.token, s.secret, SignText(mine, s.secret), std::string(kAppSecret), std::string(kModeratorKey)}) {
        EXPECT_FALSE(log.Contains(secret)) << "leaked " << secret;
    }
}

// Runs each test above against both stores, with StoreName supplying the suffix that tells the
// runs apart. A new kind of store has to be added here to be covered.
INSTANTIATE_TEST_SUITE_P(Stores, LevelServerTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         StoreName);

}  // namespace
}  // namespace vorbel::server
