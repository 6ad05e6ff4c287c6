/*
 * Sends the game's requests to the level server. A public method fills a protocol record, turns it
 * into JSON and posts it through one of the PostFor helpers, which translate the answer for the
 * caller's callback. Login works on its own and stores the token and secret in the shared session;
 * signed requests put that token in their body and sign their address with that secret, so they
 * depend on an earlier successful Login. Moderated requests carry a key header instead. Success
 * takes both a completed transport and an errNo of 0.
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

// Shows the transport outcome only: an answer with a non-zero errNo is still logged as True.
void LogResult(const char* prefix, bool transportOk) {
    engine::Log::Debug(std::string(prefix) + TrueFalse(transportOk));
}

}  // namespace

// Rests on the player having a name; no Facebook state is consulted. A function set in player_
// takes precedence over the singleton, and DeviceId, PlayerName and PlayedChallengeList choose in
// the same way.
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

std::vector<int32_t> HttpMan::PlayedChallengeList() {
    if (player_.playedChallengeList) return player_.playedChallengeList();
    // Without a loaded profile the list is empty, so nothing is excluded from a fetch.
    const auto& profile = PlayerMan::Instance().player;
    return profile ? profile->playedChallengeList : std::vector<int32_t>{};
}

std::string HttpMan::Url(ProtocolName name) {
    // The two parts are joined as they are; no separator is put between them.
    return Endpoint().Address() + std::string(ProtocolPath(name));
}

const std::string& HttpMan::ModeratorKey() {
    // Looked up on first use and then kept, an empty result included. The environment variable
    // wins over the credential store, but one that is set to nothing counts as unset.
    if (!moderatorKey_) {
        const char* fromEnvironment = std::getenv("VORBEL_MODERATOR_KEY");
        moderatorKey_ = fromEnvironment && *fromEnvironment
                            ? std::string(fromEnvironment)
                            : engine::CredentialStore::Default().Get("moderatorKey");
    }
    return *moderatorKey_;
}

// The signature is made from the address and the body, so `body` must be exactly the text that is
// then posted. The helpers below pass the same string to both calls.
std::string HttpMan::RequestUrl(ProtocolName name, const std::string& body, bool signedRequest) {
    std::string url = Url(name);
    return signedRequest ? SignUrl(url, body, session_->secret) : url;
}

void HttpMan::Post(const std::string& url, const std::string& body, bool moderated,
                   std::function<void(bool, const std::string&)> done) {
    engine::net::HttpHeaders headers;
    // Without a key the request still goes out, just without the header.
    if (moderated && !ModeratorKey().empty()) headers.emplace_back(kModeratorKeyHeader, ModeratorKey());
    HttpManager::Instance().PostJson(url, body, std::move(headers), std::move(done));
}

// The handler captures no `this`, so an answer may arrive after this object is gone. It keeps
// `logPrefix` as a bare pointer, which has to outlive the request; the callers pass string
// literals. The same holds for the two helpers below.
void HttpMan::PostForResult(ProtocolName name, const std::string& body, bool signedRequest, bool moderated,
                            const char* logPrefix, ResultAction callback) {
    Post(RequestUrl(name, body, signedRequest), body, moderated,
         [logPrefix, callback = std::move(callback)](bool ok, const std::string& text) {
             LogResult(logPrefix, ok);
             if (!callback) return;
             // A failed transport, an unreadable answer and a non-zero errNo all reach the
             // callback as a plain false.
             const auto result = ok ? protocol::ParseBaseResult(text) : std::nullopt;
             callback(result && result->errNo == 0);
         });
}

void HttpMan::PostForLevels(ProtocolName name, const std::string& body, bool signedRequest, bool moderated,
                            const char* logPrefix, LevelsAction callback) {
    Post(RequestUrl(name, body, signedRequest), body, moderated,
         [logPrefix, callback = std::move(callback)](bool ok, const std::string& text) {
             LogResult(logPrefix, ok);
             if (!callback) return;
             auto result = ok ? protocol::ParseFetchLevelsResult(text) : std::nullopt;
             if (result && result->errNo == 0) {
                 callback(true, result->data);
             } else {
                 // No levels are passed on failure, even when the answer was readable but carried
                 // a non-zero errNo.
                 callback(false, std::nullopt);
             }
         });
}

void HttpMan::PostForMessage(ProtocolName name, const std::string& body, bool signedRequest, bool moderated,
                             const char* logPrefix, MessageAction callback) {
    Post(RequestUrl(name, body, signedRequest), body, moderated,
         [logPrefix, callback = std::move(callback)](bool ok, const std::string& text) {
             LogResult(logPrefix, ok);
             if (!callback) return;
             const auto result = ok ? protocol::ParseBaseResult(text) : std::nullopt;
             if (result) {
                 // The server's own message is passed on for success and refusal alike. The fixed
                 // text below stands for a failed transport as well as for an answer that cannot
                 // be parsed.
                 callback(result->errNo == 0, result->errmsg);
             } else {
                 callback(false, "network error!");
             }
         });
}

void HttpMan::Login(const std::string& facebookToken, ResultAction callback) {
    protocol::LoginParam param;
    param.facebookToken = facebookToken;
    param.deviceId = DeviceId();
    // Computed over the same device id that is sent, with the endpoint's secret: the session's
    // secret only arrives with the answer. For the same reason the address below is not signed.
    param.checksum = LoginChecksum(param.deviceId, Endpoint().secret);
    const std::string body = protocol::ToJson(param);
    // Held weakly, so a pending login does not keep the session alive, and an answer that comes
    // after its end skips the token and secret. The player id is still updated in that case.
    std::weak_ptr<Session> session = session_;
    Post(Url(ProtocolName::LOGIN), body, false,
         [session, updatePlayerId = player_.updatePlayerId, callback = std::move(callback)](
             bool ok, const std::string& text) {
             LogResult("login result:", ok);
             const auto result = ok ? protocol::ParseLoginResult(text) : std::nullopt;
             // Without a session token an errno of 0 would still leave the player signed out.
             const bool good = result && result->errNo == 0 && result->data && !result->data->token.empty();
             if (good) {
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
             // Runs after the token and secret are stored, so the callback can send signed
             // requests straight away.
             if (callback) callback(good);
         });
}

void HttpMan::UploadLevel(const std::string& content, ResultAction callback) {
    protocol::UploadLevel record;
    // Copied when the request is built; a later login does not change a request already on its
    // way.
    record.token = session_->token;
    record.content = content;
    record.playerName = PlayerName();
    PostForResult(ProtocolName::UPLOAD_LEVEL, protocol::ToJson(record), true, false,
                  "upload level result:", std::move(callback));
}

void HttpMan::EditLevel(const std::string& content, int32_t id, ResultAction callback) {
    protocol::EditLevel record;
    record.token = session_->token;
    record.content = content;
    record.playerName = PlayerName();
    // Besides the route, the id is what sets this apart from UploadLevel: it names the level being
    // edited.
    record.id = id;
    PostForResult(ProtocolName::EDIT_LEVEL, protocol::ToJson(record), true, false,
                  "edit level result:", std::move(callback));
}

void HttpMan::FetchMyLevels(LevelsAction resultAction) {
    PostForLevels(ProtocolName::FETCH_MY_LEVELS, protocol::ToJson(protocol::TokenOnly{session_->token}), true,
                  false, "fetch level result:", std::move(resultAction));
}

// Needs no login, as neither token nor signature is sent. The challenges already played go along
// as excludes.
void HttpMan::FetchLevels(LevelType type, int32_t limit, LevelsAction resultAction) {
    protocol::FetchLevel record;
    record.limit = limit;
    record.type = static_cast<int32_t>(type);
    record.excludes = PlayedChallengeList();
    PostForLevels(ProtocolName::FETCH_LEVELS, protocol::ToJson(record), false, false,
                  "fetch level result:", std::move(resultAction));
}

// Unsigned and without a token, like the two counters below, so a player who is not signed in can
// send it.
void HttpMan::FeedBackLevel(int32_t levelId, bool like, ResultAction resultAction) {
    protocol::FeedBackLevel record;
    record.like = like;
    record.levelId = levelId;
    PostForResult(ProtocolName::FEED_BACK_LEVEL, protocol::ToJson(record), false, false,
                  "feed back level result:", std::move(resultAction));
}

void HttpMan::AddChallengeLevelCount(int32_t levelId, ResultAction resultAction) {
    PostForResult(ProtocolName::CHALLENGE_COUNT, protocol::ToJson(protocol::LevelIdOnly{levelId}), false,
                  false, "challenge level result:", std::move(resultAction));
}

void HttpMan::AddLevelWinCount(int32_t levelId, ResultAction resultAction) {
    PostForResult(ProtocolName::WIN_COUNT, protocol::ToJson(protocol::LevelIdOnly{levelId}), false, false,
                  "win level result:", std::move(resultAction));
}

// Signed with the player's session, unlike ReviewLevel, whose `deleted` flag travels under the
// moderator key.
void HttpMan::RemoveLevel(int32_t levelId, MessageAction resultAction) {
    protocol::DeleteLevel record;
    record.token = session_->token;
    record.levelId = levelId;
    PostForMessage(ProtocolName::DELETE, protocol::ToJson(record), true, false,
                   "review level result:", std::move(resultAction));
}

// The moderated flag adds the key header, and the session is not used, so this works without a
// Login.
void HttpMan::FetchReviewLevels(LevelsAction resultAction) {
    PostForLevels(ProtocolName::REVIEW_LEVELS, protocol::ToJson(protocol::TokenOnly{""}), false, true,
                  "fetch review level result:", std::move(resultAction));
}

// Both flags are sent as given; no combination of them is ruled out here.
void HttpMan::ReviewLevel(int32_t levelId, bool approved, bool deleted, MessageAction resultAction) {
    protocol::ReviewLevel record;
    record.levelId = levelId;
    record.approved = approved;
    record.deleted = deleted;
    PostForMessage(ProtocolName::REVIEW, protocol::ToJson(record), false, true,
                   "review level result:", std::move(resultAction));
}

void HttpMan::RecommendLevel(int32_t levelId, MessageAction resultAction) {
    PostForMessage(ProtocolName::RECOMMEND, protocol::ToJson(protocol::RecommendLevel{levelId}), false, true,
                   "review level result:", std::move(resultAction));
}

// The empty callback makes PostForResult stop after logging the transport outcome, so the server's
// errNo is not looked at. The two requests below do the same.
void HttpMan::FixWinRate() {
    PostForResult(ProtocolName::FIX_WINRATE, protocol::ToJson(protocol::TokenOnly{""}), false, true,
                  "fix win rate result:", {});
}

void HttpMan::FixLikeRate() {
    PostForResult(ProtocolName::FIX_LIKERATE, protocol::ToJson(protocol::TokenOnly{""}), false, true,
                  "fix win rate result:", {});
}

void HttpMan::CancelRecommend() {
    PostForResult(ProtocolName::CANCEL_RECOMMEND, protocol::ToJson(protocol::TokenOnly{""}), false, true,
                  "fix win rate result:", {});
}

}  // namespace vorbel
