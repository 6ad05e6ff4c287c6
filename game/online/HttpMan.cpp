/*
 * Sends the game's requests to the level service and reduces each answer to a success flag with
 * levels or a message. A public method fills a record and passes it, as a function from token to
 * body, through one of the PostFor methods to Send, which picks the address, signs or adds the
 * key, and posts. Login stores the token and secret that later owner requests are written and
 * signed with. When the service refuses that session, Send signs in again and repeats the request
 * once.
 */
#include "game/online/HttpMan.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/online/HttpManager.h"
#include "game/online/LevelServiceRecords.h"
#include "game/online/ServerAddress.h"
#include "game/shell/Utils.h"

namespace vorbel {
namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Tells of the transport alone: an answer that carries an error number still logs True.
void LogResult(const char* prefix, bool transportOk) {
    engine::Log::Debug(std::string(prefix) + TrueFalse(transportOk));
}

// An owner request's record, written with the token of the try it goes out in.
template <class Record>
std::function<std::string(const std::string&)> WithToken(Record record) {
    // The lambda is mutable because it writes the token into its own copy of the record. A second
    // try overwrites the first token and leaves the other fields as they were.
    return [record = std::move(record)](const std::string& token) mutable {
        record.token = token;
        return protocol::ToJson(record);
    };
}

}  // namespace

// What counts as bound is a stored player name, not a social token or a live session.
bool HttpMan::IsBindFB() const {
    return player_.hasPlayerName ? player_.hasPlayerName() : PlayerMan::Instance().HasPlayerName();
}

ServerHttpConfig HttpMan::Endpoint() {
    // An empty entry gives an address that is not http(s): every request then fails cleanly.
    return endpoint_ ? *endpoint_ : ServiceEndpoint(ConfigMan::Instance().GetServerHttpConfig());
}

bool HttpMan::HasModeratorKey() {
    return !ModeratorKey().empty();
}

std::string HttpMan::DeviceId() {
    // On a fresh install nothing is stored yet: Utils asks the host once and keeps the id.
    return player_.deviceId ? player_.deviceId() : Utils::Instance().GetDeviceId();
}

std::string HttpMan::PlayerName() {
    return player_.playerName ? player_.playerName() : PlayerMan::Instance().GetPlayerName();
}

// Without a loaded profile the list is empty, so nothing is excluded from a fetch.
std::vector<int32_t> HttpMan::PlayedChallengeList() {
    if (player_.playedChallengeList) return player_.playedChallengeList();
    const auto& profile = PlayerMan::Instance().player;
    return profile ? profile->playedChallengeList : std::vector<int32_t>{};
}

// No profile and no stored token both give an empty string; a renewal in Send then signs in
// without a social token.
std::string HttpMan::SocialToken() {
    if (player_.socialToken) return player_.socialToken();
    const auto& profile = PlayerMan::Instance().player;
    return profile && profile->token ? *profile->token : std::string();
}

// Looked up at the first need and then kept, even when empty, so later changes to the environment
// or the store are not seen. A variable that is set but empty counts as unset. SetModeratorKey
// fills the same field and so takes the place of the lookup.
const std::string& HttpMan::ModeratorKey() {
    if (!moderatorKey_) {
        const char* fromEnvironment = std::getenv("VORBEL_MODERATOR_KEY");
        moderatorKey_ = fromEnvironment && *fromEnvironment
                            ? std::string(fromEnvironment)
                            : engine::CredentialStore::Default().Get("moderatorKey");
    }
    return *moderatorKey_;
}

// For records that need no session token: the text is made once, and the token passed in is
// ignored.
HttpMan::BodyFor HttpMan::Fixed(std::string body) {
    return [body = std::move(body)](const std::string&) { return body; };
}

// Each try reads the session afresh, which is why it takes a function for the body and not the
// finished text. The completion holds copies of all it needs for a second try and reaches the
// manager through the singleton, not through this.
void HttpMan::Send(LevelEndpoint endpoint, const BodyFor& bodyFor, const char* logPrefix, bool renewed,
                   AnswerAction done) {
    const LevelEndpointInfo& info = LevelEndpointOf(endpoint);
    const bool owner = info.access == LevelEndpointAccess::Owner;
    // The body has to be complete before the URL is signed, because the signature is computed over
    // both.
    const std::string body = bodyFor(session_->token);
    std::string url = Endpoint().Address() + std::string(info.path);
    if (owner) url = SignUrl(url, body, session_->secret);
    engine::net::HttpHeaders headers;
    if (info.access == LevelEndpointAccess::Moderator && !ModeratorKey().empty())
        headers.emplace_back(kModeratorKeyHeader, ModeratorKey());
    HttpManager::Instance().PostJson(
        url, body, std::move(headers),
        [endpoint, bodyFor, logPrefix, renewed, owner, done = std::move(done)](bool ok,
                                                                               const std::string& text) {
            LogResult(logPrefix, ok);
            // The answer is examined here just for the first try of an owner request that got
            // through. In the other cases the result is none, and the text goes straight to done.
            const auto result = ok && owner && !renewed ? protocol::ParseBaseResult(text) : std::nullopt;
            // An answer may arrive after the manager is gone; without the instance check the
            // renewal below would have no manager to work on.
            if (!result || result->errNo != kSessionNotAccepted || !HttpMan::HasInstance()) {
                if (done) done(ok, text);
                return;
            }
            // The service no longer accepts the session (expired, or the service restarted):
            // sign in again without a word, once, and send the request once more.
            engine::Log::Info("level service: session not accepted, signing in again");
            HttpMan& man = HttpMan::Instance();
            // Keeps the text of the refused try, so that the caller still gets an answer if the
            // new sign-in fails.
            man.Login(man.SocialToken(), [endpoint, bodyFor, logPrefix, done, text](bool signedIn) {
                if (!signedIn || !HttpMan::HasInstance()) {
                    // True because the first post did get through. The text still holds error
                    // number 4, which the PostFor methods turn into a failure.
                    if (done) done(true, text);
                    return;
                }
                // Passing true for renewed ends the chain: a request goes out at most twice. By
                // now Login has stored the new token and secret, so the body and the signature are
                // made from them.
                HttpMan::Instance().Send(endpoint, bodyFor, logPrefix, true, done);
            });
        });
}

// A failed transport, an unreadable answer and a non-zero error number all reach the callback as
// false.
void HttpMan::PostForResult(LevelEndpoint endpoint, BodyFor body, const char* logPrefix,
                            ResultAction callback) {
    Send(endpoint, body, logPrefix, false,
         [callback = std::move(callback)](bool ok, const std::string& text) {
             if (!callback) return;
             const auto result = ok ? protocol::ParseBaseResult(text) : std::nullopt;
             callback(result && result->errNo == 0);
         });
}

void HttpMan::PostForLevels(LevelEndpoint endpoint, BodyFor body, const char* logPrefix,
                            LevelsAction callback) {
    Send(endpoint, body, logPrefix, false,
         [callback = std::move(callback)](bool ok, const std::string& text) {
             if (!callback) return;
             auto result = ok ? protocol::ParseFetchLevelsResult(text) : std::nullopt;
             // Success may still come with no list, since data is passed on as parsed; callers
             // have to allow for that.
             if (result && result->errNo == 0) {
                 callback(true, result->data);
             } else {
                 callback(false, std::nullopt);
             }
         });
}

void HttpMan::PostForMessage(LevelEndpoint endpoint, BodyFor body, const char* logPrefix,
                             MessageAction callback) {
    Send(endpoint, body, logPrefix, false,
         [callback = std::move(callback)](bool ok, const std::string& text) {
             if (!callback) return;
             const auto result = ok ? protocol::ParseBaseResult(text) : std::nullopt;
             // A readable answer passes on the service's own message, on success as well as on
             // refusal. The fixed text stands for both a failed transport and an answer that
             // cannot be parsed.
             if (result) {
                 callback(result->errNo == 0, result->errmsg);
             } else {
                 callback(false, "network error!");
             }
         });
}

// Signs in with the device id, a checksum over it made with the endpoint's secret, and a social
// token that may be empty.
void HttpMan::Login(const std::string& facebookToken, ResultAction callback) {
    protocol::LoginParam param;
    param.facebookToken = facebookToken;
    param.deviceId = DeviceId();
    param.checksum = LoginChecksum(param.deviceId, Endpoint().secret);
    const std::string body = protocol::ToJson(param);
    // Held weakly so that a request in flight does not keep the session alive. If the manager is
    // gone when the answer comes, token and secret are dropped, but the callback still runs.
    std::weak_ptr<Session> session = session_;
    // Sent as already renewed, so a refused sign-in cannot set off another sign-in.
    Send(LevelEndpoint::Login, Fixed(body), "login result:", true,
         [session, updatePlayerId = player_.updatePlayerId, callback = std::move(callback)](
             bool ok, const std::string& text) {
             const auto result = ok ? protocol::ParseLoginResult(text) : std::nullopt;
             // Without a session token an errno of 0 would still leave the player signed out.
             const bool good = result && result->errNo == 0 && result->data && !result->data->token.empty();
             if (good) {
                 // Token and secret are replaced before the callback runs, because the callback
                 // may be the second try in Send, which reads them at once.
                 if (auto live = session.lock()) {
                     live->token = result->data->token;
                     live->secret = result->data->secret;
                 }
                 if (updatePlayerId) {
                     updatePlayerId(result->data->playerId);
                 } else {
                     PlayerMan::Instance().UpdatePlayerId(result->data->playerId);
                 }
             }
             if (callback) callback(good);
         });
}

// The player name is read now, while the token is filled in when the request is sent. A renewal in
// between changes the token but not the name or content.
void HttpMan::UploadLevel(const std::string& content, ResultAction callback) {
    protocol::UploadLevel record;
    record.content = content;
    record.playerName = PlayerName();
    PostForResult(LevelEndpoint::Upload, WithToken(record), "upload level result:", std::move(callback));
}

void HttpMan::EditLevel(const std::string& content, int32_t id, ResultAction callback) {
    protocol::EditLevel record;
    record.content = content;
    record.playerName = PlayerName();
    record.id = id;
    PostForResult(LevelEndpoint::Edit, WithToken(record), "edit level result:", std::move(callback));
}

void HttpMan::FetchMyLevels(LevelsAction resultAction) {
    PostForLevels(
        LevelEndpoint::MyList,
        [](const std::string& token) { return protocol::ToJson(protocol::TokenOnly{token}); },
        "fetch level result:", std::move(resultAction));
}

void HttpMan::FetchLevels(LevelType type, int32_t limit, LevelsAction resultAction) {
    protocol::FetchLevel record;
    record.limit = limit;
    record.type = static_cast<int32_t>(type);
    // A snapshot of the played levels, taken when the fetch starts.
    record.excludes = PlayedChallengeList();
    PostForLevels(LevelEndpoint::List, Fixed(protocol::ToJson(record)),
                  "fetch level result:", std::move(resultAction));
}

void HttpMan::FeedBackLevel(int32_t levelId, bool like, ResultAction resultAction) {
    protocol::FeedBackLevel record;
    record.like = like;
    record.levelId = levelId;
    PostForResult(LevelEndpoint::Feedback, Fixed(protocol::ToJson(record)),
                  "feed back level result:", std::move(resultAction));
}

void HttpMan::AddChallengeLevelCount(int32_t levelId, ResultAction resultAction) {
    PostForResult(LevelEndpoint::ChallengeCount, Fixed(protocol::ToJson(protocol::LevelIdOnly{levelId})),
                  "challenge level result:", std::move(resultAction));
}

void HttpMan::AddLevelWinCount(int32_t levelId, ResultAction resultAction) {
    PostForResult(LevelEndpoint::WinCount, Fixed(protocol::ToJson(protocol::LevelIdOnly{levelId})),
                  "win level result:", std::move(resultAction));
}

void HttpMan::RemoveLevel(int32_t levelId, MessageAction resultAction) {
    protocol::DeleteLevel record;
    record.levelId = levelId;
    PostForMessage(LevelEndpoint::Delete, WithToken(record), "delete level result:", std::move(resultAction));
}

void HttpMan::FetchReviewLevels(LevelsAction resultAction) {
    // The token is left empty: moderation calls are told by the key that Send puts in a header,
    // not by the player's session.
    PostForLevels(LevelEndpoint::ReviewList, Fixed(protocol::ToJson(protocol::TokenOnly{""})),
                  "fetch review level result:", std::move(resultAction));
}

void HttpMan::ReviewLevel(int32_t levelId, bool approved, bool deleted, MessageAction resultAction) {
    protocol::ReviewLevel record;
    record.levelId = levelId;
    record.approved = approved;
    record.deleted = deleted;
    PostForMessage(LevelEndpoint::Review, Fixed(protocol::ToJson(record)),
                   "review level result:", std::move(resultAction));
}

void HttpMan::RecommendLevel(int32_t levelId, MessageAction resultAction) {
    PostForMessage(LevelEndpoint::Recommend, Fixed(protocol::ToJson(protocol::RecommendLevel{levelId})),
                   "recommend level result:", std::move(resultAction));
}

// With no callback to report to, the outcome shows just in the log line, and that line tells of
// the transport alone. The same holds for the two calls below.
void HttpMan::FixWinRate() {
    PostForResult(LevelEndpoint::FixWinRate, Fixed(protocol::ToJson(protocol::TokenOnly{""})),
                  "fix win rate result:", {});
}

void HttpMan::FixLikeRate() {
    PostForResult(LevelEndpoint::FixLikeRate, Fixed(protocol::ToJson(protocol::TokenOnly{""})),
                  "fix like rate result:", {});
}

void HttpMan::CancelRecommend() {
    PostForResult(LevelEndpoint::CancelRecommend, Fixed(protocol::ToJson(protocol::TokenOnly{""})),
                  "cancel recommend result:", {});
}

}  // namespace vorbel
