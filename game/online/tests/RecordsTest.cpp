/*
 * Checks the level service's protocol as plain text and records, with no network or engine
 * running. Outgoing records are turned into JSON, the body and secret are hashed into a checksum
 * on the URL, and answers are parsed back into records. The three steps meet at the body text: the
 * checksum covers its exact bytes, so what the writer produces is pinned character by character.
 * Reading is more lenient, and the tests mark where it stops accepting an answer.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "engine/core/Digest.h"
#include "engine/core/Log.h"
#include "game/online/LevelServiceProtocol.h"
#include "game/online/LevelServiceRecords.h"

namespace vorbel::protocol {
namespace {

// Compares whole strings, because the checksum is taken over this text: another field order or an
// added space would change the signed bytes.
TEST(RequestRecordsTest, WriteCompactJsonInFieldOrder) {
    EditLevel edit;
    edit.token = "t";
    edit.content = R"({"elements":[]})";
    edit.playerName = "Ann \"A\"";
    edit.id = 12;
    DeleteLevel del;
    del.token = "t";
    del.levelId = 9;
    // Records left at their defaults still write every field: platform is 3, and an empty exclude
    // list is written as []. Level content is itself JSON, so its quotes are escaped inside the
    // string.
    const std::pair<std::string, std::string> cases[] = {
        {ToJson(LoginParam{"fb", "dev-1", 3, "abc"}),
         R"({"facebookToken":"fb","deviceId":"dev-1","platform":3,"checksum":"abc"})"},
        {ToJson(LoginParam{}), R"({"facebookToken":"","deviceId":"","platform":3,"checksum":""})"},
        {ToJson(TokenOnly{}), R"({"token":""})"},
        {ToJson(UploadLevel{}), R"({"token":"","content":"","playerName":""})"},
        {ToJson(edit), R"({"token":"t","content":"{\"elements\":[]}","playerName":"Ann \"A\"","id":12})"},
        {ToJson(del), R"({"token":"t","levelId":9})"},
        {ToJson(FetchLevel{30, 3, {}}), R"({"limit":30,"type":3,"excludes":[]})"},
        {ToJson(FetchLevel{5, 7, {4, -1, 2147483647}}),
         R"({"limit":5,"type":7,"excludes":[4,-1,2147483647]})"},
        {ToJson(FeedBackLevel{false, 3}), R"({"like":false,"levelId":3})"},
        {ToJson(ReviewLevel{8, true, false}), R"({"levelId":8,"approved":true,"deleted":false})"},
        {ToJson(RecommendLevel{8}), R"({"levelId":8})"},
        {ToJson(LevelIdOnly{0}), R"({"levelId":0})"},
    };
    for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

// The byte 0xFF cannot occur in UTF-8, and nlohmann's dump throws on it by default. Here it
// becomes U+FFFD, the bytes EF BF BD, so an odd player name cannot stop an upload.
TEST(RequestRecordsTest, TextThatIsNotUtf8IsReplacedNotThrown) {
    UploadLevel r;
    r.playerName = "bad\xff";
    EXPECT_EQ(ToJson(r), "{\"token\":\"\",\"content\":\"\",\"playerName\":\"bad\xef\xbf\xbd\"}");
}

// The checksum is joined with "?" when the URL has no query and with "&" when it has one. The
// secret goes into the hash but not into the URL.
TEST(SigningTest, ChecksumOfBodyThenSecretJoinedToUrl) {
    const std::string body = R"({"token":"tok"})";
    struct Case {
        std::string url, secret, expected;
    };
    const Case cases[] = {
        {"http://h:1/level_auth/upload", "s3",
         "http://h:1/level_auth/upload?checksum=" + engine::Sha1Hex(body + "s3")},
        {"http://h:1/p?x=1", "s3", "http://h:1/p?x=1&checksum=" + engine::Sha1Hex(body + "s3")},
        // Before any sign-in the secret is empty.
        {"http://h:1/p", "", "http://h:1/p?checksum=" + engine::Sha1Hex(body)},
    };
    for (const Case& c : cases) EXPECT_EQ(SignUrl(c.url, body, c.secret), c.expected);
    // A known digest, so both sides agree on the text that is hashed.
    EXPECT_EQ(SignUrl("u", "", "abc"), "u?checksum=a9993e364706816aba3e25717850c26c9cd0d89d");
    // Device id "ab" and secret "c" hash as "abc", the same text as above, which pins the order:
    // id first, then secret.
    EXPECT_EQ(LoginChecksum("ab", "c"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // A SHA-1 digest is 20 bytes, so 40 hex digits, with an empty secret too.
    EXPECT_EQ(LoginChecksum("dev", "").size(), 40u);
}

TEST(SigningTest, EveryEndpointHasItsOwnPath) {
    EXPECT_EQ(LevelEndpointOf(LevelEndpoint::Login).path, "/session/login");
    EXPECT_EQ(LevelEndpointOf(LevelEndpoint::FixLikeRate).path, "/tools/fix_like_rate");
    std::set<std::string_view> paths;
    for (const LevelEndpointInfo& e : kLevelEndpoints) {
        // The path is appended directly after host and port, so it has to bring its own slash.
        EXPECT_EQ(e.path.front(), '/') << e.path;
        // Inserting into a set reports false for a value already there, which exposes two
        // endpoints sharing a path.
        EXPECT_TRUE(paths.insert(e.path).second) << e.path;
    }
}

// Unknown keys are passed over at both levels, and a null playerName reads like a missing one, as
// empty text.
TEST(AnswerRecordsTest, LevelListReadsByKeyAndDefaultsMissingOnes) {
    const auto r = ParseFetchLevelsResult(
        R"({"extra":{"x":[1]},"errno":0,"data":[{"_id":7,"playerId":2,"playerName":"P","content":"{}",)"
        R"("likeCount":5,"challengeCount":9,"winCount":4,"createdAt":"2024-01-02","deleted":false,"approved":true,)"
        R"("unknown":1},{"_id":8,"playerName":null}]})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->errNo, 0);
    ASSERT_TRUE(r->data);
    ASSERT_EQ(r->data->size(), 2u);
    const ServerLevelConfig& a = (*r->data)[0];
    EXPECT_EQ(a._id, 7);
    EXPECT_EQ(a.playerName, "P");
    EXPECT_EQ(a.likeCount, 5);
    EXPECT_EQ(a.challengeCount, 9);
    EXPECT_EQ(a.winCount, 4);
    EXPECT_EQ(a.createdAt, "2024-01-02");
    EXPECT_TRUE(a.approved);
    EXPECT_EQ((*r->data)[1]._id, 8);
    EXPECT_EQ((*r->data)[1].playerName, "");
    EXPECT_FALSE((*r->data)[1].approved);

    // An answer without data is still a good answer. Its list is absent, which is not the same as
    // a list with no levels.
    const auto noData = ParseFetchLevelsResult(R"({"errno":0})");
    ASSERT_TRUE(noData);
    EXPECT_FALSE(noData->data);
}

TEST(AnswerRecordsTest, MalformedAnswersAreUnreadable) {
    // Covers text that is not a JSON object, an errno that is no 32-bit integer, fields of the
    // wrong type, and a list cut off before its end.
    const char* bad[] = {
        "",
        "not json",
        "[]",
        "null",
        R"({"errno":"0"})",
        R"({"errno":1.5})",
        R"({"errno":99999999999})",
        R"({"errmsg":7})",
        R"({"errno":0,"data":{}})",
        R"({"errno":0,"data":[{}])",
    };
    for (const char* text : bad) EXPECT_FALSE(ParseFetchLevelsResult(text)) << text;
    // Below the 32-bit minimum of -2147483648, so it is refused rather than wrapped round.
    EXPECT_FALSE(ParseBaseResult("{\"errno\":-3000000000}"));
    EXPECT_FALSE(ParseLoginResult(R"({"errno":0,"data":[]})"));
    EXPECT_FALSE(ParseLoginResult(R"({"errno":0,"data":{"token":5}})"));

    // An answer with 2000 records is refused as a whole, not shortened, although each one is a
    // plain empty object.
    std::string many = R"({"errno":0,"data":[)";
    for (int i = 0; i < 2000; ++i) many += i ? ",{}" : "{}";
    EXPECT_FALSE(ParseFetchLevelsResult(many + "]}"));
}

// Each bad record sits between two good ones, so the test sees both that reading goes on after it
// and that the log counts from one: "level 2 of 3".
TEST(AnswerRecordsTest, ABadlyTypedLevelIsSkippedAndTheRestKept) {
    const struct {
        const char* record;
        const char* why;
    } cases[] = {
        {"1", "not an object"},
        {"null", "not an object"},
        {R"({"_id":"7"})", "_id"},
        {R"({"_id":1e300})", "_id"},
        {R"({"_id":5,"approved":1})", "approved"},
        {R"({"_id":5,"likeCount":18446744073709551615})", "likeCount"},
        {R"({"_id":5,"content":{"elements":[]}})", "content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // checks.
        engine::LogCapture log;
        const auto r = ParseFetchLevelsResult(std::string(R"({"errno":0,"data":[{"_id":1},)") + c.record +
                                              R"(,{"_id":3,"playerName":"P"}]})");
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->data);
        ASSERT_EQ(r->data->size(), 2u);
        EXPECT_EQ((*r->data)[0]._id, 1);
        EXPECT_EQ((*r->data)[1]._id, 3);
        EXPECT_EQ((*r->data)[1].playerName, "P");
        EXPECT_TRUE(log.Contains("level 2 of 3 skipped")) << log.Text();
        EXPECT_TRUE(log.Contains(c.why)) << log.Text();
    }
    // Every record bad: an empty list, not a failed answer.
    const auto none = ParseFetchLevelsResult(R"({"errno":0,"data":[1,"x"]})");
    ASSERT_TRUE(none && none->data);
    EXPECT_TRUE(none->data->empty());
}

TEST(AnswerRecordsTest, LoginDataIsRead) {
    // The token and secret read here are what later owner requests need: the one goes in the body,
    // the other into the checksum.
    const auto r =
        ParseLoginResult(R"({"errno":0,"errmsg":"","data":{"playerId":42,"token":"T","secret":"S"}})");
    ASSERT_TRUE(r && r->data);
    EXPECT_EQ(r->data->playerId, 42);
    EXPECT_EQ(r->data->token, "T");
    EXPECT_EQ(r->data->secret, "S");
}

}  // namespace
}  // namespace vorbel::protocol
