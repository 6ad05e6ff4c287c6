/*
 * Turns one request body into one JSON answer: Dispatch checks the moderator key where the
 * endpoint needs it, then hands the body to one function per endpoint. Each of these parses its
 * fields, checks the session and the values where it needs to, and only then touches the store.
 * Uploads and counts can also be run in pieces, through BeginUpload and FinishUpload or through
 * HandleThen, and these reuse the helpers of the one-call path, so both give the same answers.
 * Store failures arrive as exceptions or exception pointers and become Errno::ServerError. Writes
 * that can change a list pass through Changed, which empties the list cache that List reads.
 */
#include "server/LevelService.h"

#include <chrono>
#include <exception>

#include "engine/core/Digest.h"
#include "engine/core/Log.h"
#include "game/level/LevelContentJson.h"
#include "server/Answers.h"
#include "server/PlayerName.h"
#include "server/RequestFields.h"
#include "server/Signing.h"

namespace vorbel::server {
namespace {

// 256 bits each; only a hash of the token is stored.
constexpr size_t kSessionRandomBytes = 32;

// An upload sent again within this time (a retry, or a signed request replayed)
// answers with the level the first one made.
constexpr int64_t kSameUploadWindowMs = 10 * 60 * 1000;

// The code travels twice, in the struct for the server's own use and inside the JSON for the
// client; building both here keeps them equal.
ServiceAnswer Fail(Errno code, std::string_view detail = {}) {
    return {code, ErrorAnswer(code, detail)};
}

ServiceAnswer Ok(std::string body) {
    return {Errno::Ok, std::move(body)};
}

ServiceAnswer Unreadable(std::string_view why) {
    return Fail(Errno::BadRequest, why);
}

// Looks the endpoint up in the shared table, so access rules are set there and not in Dispatch.
Access AccessOf(Endpoint endpoint) {
    for (const EndpointInfo& info : kEndpoints) {
        if (info.endpoint == endpoint) return info.access;
    }
    // An endpoint absent from the table counts as a moderator one, so a forgotten entry demands
    // the key instead of being open to everyone.
    return Access::Moderator;
}

// Content must be a level the editor could have written.
std::optional<std::string> ContentProblem(std::string_view content) {
    // The size is checked before parsing, so oversized content costs no parse. Exactly 65536 bytes
    // still pass; 65537 do not.
    if (content.size() > kMaxLevelContentBytes) return "larger than 64 KiB";
    std::string why;
    auto data = ParseLevelContent(content, &why);
    if (!data) return why;
    const size_t n = data->elements.size();
    // Both bounds are inclusive: 7 and 51 elements pass, 6 and 52 are refused. The message spells
    // the numbers out, so it must change together with the constants.
    if (n < kMinLevelContentElements || n > kMaxLevelContentElements) {
        return std::to_string(n) + " elements, expected 7 to 51";
    }
    return std::nullopt;
}

// Only content whose recorded shot wins is stored.
std::optional<ServiceAnswer> ReplayRefusal(ShotReplayer* replayer, std::string_view content) {
    // An empty result means the upload may go on, which is also the case when no replayer is
    // configured.
    if (!replayer) return std::nullopt;
    const ReplayVerdict verdict = replayer->Replay(content);
    if (verdict.kind == ReplayVerdict::Kind::Won) return std::nullopt;
    if (verdict.kind == ReplayVerdict::Kind::Refused) return Fail(Errno::ShotDoesNotWin, verdict.detail);
    // Neither won nor refused means the replay itself gave no verdict on the level. The detail
    // goes to the log only, and the client gets a plain server error instead of blame for its
    // shot.
    engine::Log::Error("Level service: " + verdict.detail);
    return Fail(Errno::ServerError);
}

}  // namespace

// Wall-clock time, not a steady clock: session expiry and the repeat window are computed from it,
// so setting the system clock shifts both.
int64_t SystemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// lists_ is built from the members policy_ and clock_, as the parameters have been moved from by
// then. This relies on both being declared before lists_ in the class.
LevelService::LevelService(LevelStore& store, ServicePolicy policy, ServiceClock clock)
    : store_(store),
      policy_(std::move(policy)),
      clock_(std::move(clock)),
      lists_(std::chrono::milliseconds(policy_.listCacheMs), clock_) {}

// Takes the finished answer, so the write has already happened when the cache is emptied. Emptying
// it before the write would let a concurrent List keep the old rows again. A failed answer leaves
// the cache alone.
ServiceAnswer LevelService::Changed(ServiceAnswer answer) {
    if (answer.code == Errno::Ok) lists_.Invalidate();
    return answer;
}

ServiceAnswer LevelService::Handle(Endpoint endpoint, const ServiceRequest& request) {
    try {
        return Dispatch(endpoint, request);
    } catch (const std::exception& e) {
        // Whatever was thrown counts as a store error. Its text goes to the log, not into the
        // answer.
        ++counters_->storeErrors;
        engine::Log::Error(std::string("Level service failure: ") + e.what());
        return Fail(Errno::ServerError);
    }
}

// Does not go through Dispatch, so callers must pass only Upload or Edit: any other endpoint would
// be handled as an upload. The session check is part of CheckUpload and still applies.
std::variant<ServiceAnswer, PendingUpload> LevelService::BeginUpload(Endpoint endpoint,
                                                                     const ServiceRequest& request) {
    try {
        return CheckUpload(request, endpoint == Endpoint::Edit);
    } catch (const std::exception& e) {
        ++counters_->storeErrors;
        engine::Log::Error(std::string("Level service failure: ") + e.what());
        return Fail(Errno::ServerError);
    }
}

// Trusts the checks made by BeginUpload and does not repeat them; the player id comes from the
// pending upload, not from a new session lookup.
ServiceAnswer LevelService::FinishUpload(const PendingUpload& upload) {
    try {
        if (auto refusal = ReplayRefusal(policy_.replayer, upload.content)) return *refusal;
        return StoreUpload(upload);
    } catch (const std::exception& e) {
        ++counters_->storeErrors;
        engine::Log::Error(std::string("Level service failure: ") + e.what());
        return Fail(Errno::ServerError);
    }
}

bool LevelService::Healthy() {
    try {
        // The session found or not found is ignored; what counts is that the query returns without
        // throwing.
        store_.FindSession(engine::Sha256Hex("health check"), clock_());
        return true;
    } catch (const std::exception& e) {
        ++counters_->storeErrors;
        engine::Log::Error(std::string("Level service health check: ") + e.what());
        return false;
    }
}

ServiceAnswer LevelService::Dispatch(Endpoint endpoint, const ServiceRequest& request) {
    if (AccessOf(endpoint) == Access::Moderator) {
        // An empty configured key closes the moderation endpoints altogether, since otherwise an
        // empty header would match it.
        const bool keyOk = !policy_.moderatorKey.empty() && request.moderatorKey &&
                           SameSecretText(*request.moderatorKey, policy_.moderatorKey);
        if (!keyOk) return Fail(Errno::ModeratorKeyRequired);
        return Moderate(endpoint, request.body);
    }
    switch (endpoint) {
        case Endpoint::Login:
            return Login(request.body);
        case Endpoint::Upload:
        case Endpoint::Edit: {
            // The same three steps as BeginUpload and FinishUpload, run on the calling thread,
            // with the replay holding that thread until it ends.
            auto checked = CheckUpload(request, endpoint == Endpoint::Edit);
            if (auto* answer = std::get_if<ServiceAnswer>(&checked)) return std::move(*answer);
            const PendingUpload& upload = std::get<PendingUpload>(checked);
            if (auto refusal = ReplayRefusal(policy_.replayer, upload.content)) return *refusal;
            return StoreUpload(upload);
        }
        case Endpoint::Delete:
            return Delete(request);
        case Endpoint::MyList:
            return MyList(request);
        case Endpoint::List:
            return List(request.body);
        case Endpoint::Feedback:
        case Endpoint::ChallengeCount:
        case Endpoint::WinCount: {
            auto checked = CheckCount(endpoint, request.body);
            if (auto* refusal = std::get_if<ServiceAnswer>(&checked)) return std::move(*refusal);
            // Waits for the counter write, then shares Counted with HandleThen. The failure
            // pointer is null because an error here is thrown and caught in Handle.
            const PendingCount& count = std::get<PendingCount>(checked);
            return Counted(store_.AddToCounter(count.levelId, count.counter), nullptr, *counters_);
        }
        default:
            return Fail(Errno::BadRequest, "unknown endpoint");
    }
}

// Signs a device in: the checksum must be the device id signed with the app secret, and a new
// token and secret are then issued. The token comes back in later bodies, while the secret signs
// those bodies.
ServiceAnswer LevelService::Login(std::string_view body) {
    std::string why;
    auto fields = RequestFields::Parse(body, &why);
    if (!fields) return Unreadable(why);
    std::string socialToken, deviceId, checksum;
    int64_t platform = 0;
    if (!fields->String("facebookToken", socialToken) || !fields->String("deviceId", deviceId) ||
        !fields->Int("platform", platform) || !fields->String("checksum", checksum)) {
        return Fail(Errno::BadRequest, fields->Problem());
    }
    if (!SameSecretText(checksum, SignText(deviceId, policy_.appSecret))) return Fail(Errno::BadChecksum);
    // Checked after the checksum, so an empty id with a wrong checksum answers BadChecksum and
    // with a right one InvalidValue.
    if (deviceId.empty() || deviceId.size() > kMaxDeviceIdBytes) {
        return Fail(Errno::InvalidValue, "deviceId: 1 to 128 bytes");
    }
    if (socialToken.size() > kMaxSocialTokenBytes)
        return Fail(Errno::InvalidValue, "facebookToken: too long");

    // No provider verifies the social token here, so it is kept (hashed) but grants nothing.
    const int64_t now = clock_();
    const std::string socialHash = socialToken.empty() ? std::string() : engine::Sha256Hex(socialToken);
    const std::string token = engine::RandomHex(kSessionRandomBytes);
    const std::string secret = engine::RandomHex(kSessionRandomBytes);
    const std::string tokenHash = engine::Sha256Hex(token);
    const int64_t playerId =
        store_.SignIn({deviceId, platform, socialHash, tokenHash, secret, now, policy_.sessionsPerPlayer});
    return Ok(LoginAnswer(playerId, token, secret));
}

// Parses the body on its own, even where the caller has already done so. The answers come in a
// fixed order: unreadable body or missing token, then NotLoggedIn, then BadChecksum, as the secret
// is known only once the session is found.
std::optional<LevelService::Session> LevelService::Authenticate(const ServiceRequest& request,
                                                                ServiceAnswer& refusal) {
    std::string why;
    auto fields = RequestFields::Parse(request.body, &why);
    std::string token;
    if (!fields) {
        refusal = Unreadable(why);
        return std::nullopt;
    }
    if (!fields->String("token", token)) {
        refusal = Fail(Errno::BadRequest, fields->Problem());
        return std::nullopt;
    }
    std::optional<SessionRecord> session;
    if (!token.empty()) {
        // The second argument is the oldest time still accepted: with the default 30 days, that is
        // now minus 2,592,000,000 ms.
        session = store_.FindSession(engine::Sha256Hex(token), clock_() - policy_.sessionLifetimeMs);
    }
    if (!session) {
        refusal = Fail(Errno::NotLoggedIn);
        return std::nullopt;
    }
    // The checksum covers the body bytes exactly as received.
    if (!request.checksum || !SameSecretText(*request.checksum, SignText(request.body, session->secret))) {
        refusal = Fail(Errno::BadChecksum);
        return std::nullopt;
    }
    return Session{session->playerId};
}

// Runs the cheap checks first, so that only a well-formed request from a signed-in player reaches
// the content parser, and only valid content the replay. Whether an edited level exists is not
// checked here; StoreUpload finds that out after the replay.
std::variant<ServiceAnswer, PendingUpload> LevelService::CheckUpload(const ServiceRequest& request,
                                                                     bool edit) {
    std::string why;
    auto fields = RequestFields::Parse(request.body, &why);
    if (!fields) return Unreadable(why);
    std::string content, playerName;
    int64_t levelId = 0;
    if (!fields->String("content", content) || !fields->String("playerName", playerName) ||
        (edit && !fields->Int("id", levelId))) {
        return Fail(Errno::BadRequest, fields->Problem());
    }
    ServiceAnswer refusal;
    auto session = Authenticate(request, refusal);
    if (!session) return refusal;

    if (auto problem = PlayerNameProblem(playerName)) return Fail(Errno::InvalidPlayerName, *problem);
    if (auto problem = ContentProblem(content)) return Fail(Errno::InvalidContent, *problem);
    // A repeated upload costs no second replay: it is answered with the level it repeats.
    if (!edit) {
        const NewLevel level{session->playerId, playerName, content, clock_()};
        if (auto same = store_.FindSameLevel(level, level.nowMs - kSameUploadWindowMs))
            return Ok(UploadAnswer(*same));
    }
    return PendingUpload{edit, session->playerId, levelId, std::move(playerName), std::move(content)};
}

ServiceAnswer LevelService::StoreUpload(const PendingUpload& upload) {
    // Reads the clock again, so the ten-minute window is counted back from the moment of storing
    // and not from when the upload arrived.
    const NewLevel level{upload.playerId, upload.playerName, upload.content, clock_()};
    // Listed only once approved; the same upload made twice during the replay is stored once.
    if (!upload.edit) return Ok(UploadAnswer(store_.AddLevelOnce(level, level.nowMs - kSameUploadWindowMs)));
    // An edited level goes back to review.
    if (!store_.ReplaceLevel(upload.levelId, level)) return Fail(Errno::NoSuchLevel);
    return Changed(Ok(OkAnswer()));
}

ServiceAnswer LevelService::Delete(const ServiceRequest& request) {
    std::string why;
    auto fields = RequestFields::Parse(request.body, &why);
    if (!fields) return Unreadable(why);
    int64_t levelId = 0;
    if (!fields->Int("levelId", levelId)) return Fail(Errno::BadRequest, fields->Problem());
    ServiceAnswer refusal;
    auto session = Authenticate(request, refusal);
    if (!session) return refusal;
    // The player id goes along with the level id, and a false result answers NoSuchLevel whatever
    // its reason.
    if (!store_.DeleteLevel(levelId, session->playerId)) return Fail(Errno::NoSuchLevel);
    return Changed(Ok(OkAnswer()));
}

ServiceAnswer LevelService::MyList(const ServiceRequest& request) {
    ServiceAnswer refusal;
    auto session = Authenticate(request, refusal);
    if (!session) return refusal;
    return Ok(LevelsAnswer(store_.ListOwn(session->playerId, kOwnListLimit)));
}

ServiceAnswer LevelService::List(std::string_view body) {
    std::string why;
    auto fields = RequestFields::Parse(body, &why);
    if (!fields) return Unreadable(why);
    int64_t limit = 0, type = 0;
    ListQuery query;
    if (!fields->Int("limit", limit) || !fields->Int("type", type) ||
        !fields->IntList("excludes", query.excludes)) {
        return Fail(Errno::BadRequest, fields->Problem());
    }
    // Checked as a 64-bit number before the cast below, so the cast only sees values between the
    // first and last lobby list.
    if (type < static_cast<int>(LevelList::Recommend) || type > static_cast<int>(LevelList::Random)) {
        return Fail(Errno::InvalidValue, "type: not a lobby list");
    }
    if (limit < 0) return Fail(Errno::InvalidValue, "limit: negative");
    if (query.excludes.size() > kMaxExcludes)
        return Fail(Errno::InvalidValue, "excludes: more than 10000 ids");
    query.list = static_cast<LevelList>(type);
    // Too large a limit is cut, not refused: 250 becomes 100. Cutting before the cast to int also
    // keeps huge values from wrapping. Zero passes.
    query.limit = static_cast<int>(std::min<int64_t>(limit, kMaxListLimit));
    query.mostHardMinStarts = policy_.mostHardMinStarts;
    if (query.list == LevelList::Random) {
        const auto ids = [this] { return store_.ListedIds(); };
        const auto rows = [this](const std::vector<int64_t>& chosen) { return store_.ListedLevels(chosen); };
        // Random lists take their own path through the cache, which gets the ids and the rows as
        // two separate loaders. When it gives no answer, the store is asked directly and a miss is
        // counted.
        if (auto drawn = lists_.RandomAnswer(query, ids, rows)) {
            ++counters_->listHits;
            return Ok(std::move(*drawn));
        }
        ++counters_->listMisses;
        return Ok(LevelsAnswer(store_.ListApproved(query)));
    }
    // Set by the loader, so that a list the cache had to fetch first counts as a miss even though
    // the cache returned it. The loader holds a reference to this local and must not be kept
    // beyond the call.
    bool loaded = false;
    const auto load = [this, &loaded](const ListQuery& q) {
        loaded = true;
        return store_.ListApproved(q);
    };
    if (auto kept = lists_.Answer(query, load)) {
        ++(loaded ? counters_->listMisses : counters_->listHits);
        return Ok(std::move(*kept));
    }
    ++counters_->listMisses;
    return Ok(LevelsAnswer(store_.ListApproved(query)));
}

// Shared by the waiting and the later path, so both refuse the same bodies. It reads no token: a
// count needs no session.
std::variant<ServiceAnswer, LevelService::PendingCount> LevelService::CheckCount(Endpoint endpoint,
                                                                                 std::string_view body) {
    std::string why;
    auto fields = RequestFields::Parse(body, &why);
    if (!fields) return Unreadable(why);
    PendingCount count;
    if (endpoint == Endpoint::Feedback) {
        bool like = false;
        if (!fields->Bool("like", like) || !fields->Int("levelId", count.levelId)) {
            return Fail(Errno::BadRequest, fields->Problem());
        }
        count.counter = like ? LevelCounter::Like : LevelCounter::Unlike;
        return count;
    }
    if (!fields->Int("levelId", count.levelId)) return Fail(Errno::BadRequest, fields->Problem());
    // Every endpoint other than Feedback and WinCount ends up as a challenge, so a new counting
    // endpoint needs its own case here.
    count.counter = endpoint == Endpoint::WinCount ? LevelCounter::Win : LevelCounter::Challenge;
    return count;
}

// Counts move no level in or out of a list, so kept heads stay: the numbers shown lag
// by at most the cache lifetime.
ServiceAnswer LevelService::Counted(bool found, std::exception_ptr failure, ServiceCounters& counters) {
    // The later path delivers its error as a pointer, not as a throw, so it is rethrown here to
    // read its text and be counted and logged as Handle would.
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            ++counters.storeErrors;
            engine::Log::Error(std::string("Level service failure: ") + e.what());
        }
        return Fail(Errno::ServerError);
    }
    return found ? Ok(OkAnswer()) : Fail(Errno::NoSuchLevel);
}

// Must name the same endpoints as the counting cases in Dispatch; one missing here is still
// answered, but holds its thread during the write.
bool LevelService::AnswersLater(Endpoint endpoint) {
    return endpoint == Endpoint::Feedback || endpoint == Endpoint::ChallengeCount ||
           endpoint == Endpoint::WinCount;
}

void LevelService::HandleThen(Endpoint endpoint, const ServiceRequest& request,
                              std::function<void(ServiceAnswer)> answer) {
    if (!AnswersLater(endpoint)) return answer(Handle(endpoint, request));
    auto checked = CheckCount(endpoint, request.body);
    if (auto* refusal = std::get_if<ServiceAnswer>(&checked)) return answer(std::move(*refusal));
    const PendingCount& count = std::get<PendingCount>(checked);
    // The callback holds the shared counters and not this, because it may run after the service is
    // gone. For the same reason Counted is static.
    store_.AddToCounterThen(
        count.levelId, count.counter,
        [counters = counters_, answer = std::move(answer)](bool found, std::exception_ptr failure) {
            answer(Counted(found, failure, *counters));
        });
}

// Reached only after Dispatch has accepted the moderator key. The token field must be present, but
// its value is not used.
ServiceAnswer LevelService::Moderate(Endpoint endpoint, std::string_view body) {
    std::string why;
    auto fields = RequestFields::Parse(body, &why);
    if (!fields) return Unreadable(why);
    int64_t levelId = 0;
    bool approved = false, deleted = false;
    std::string unusedToken;  // TokenOnly bodies carry "" here
    if (!fields->String("token", unusedToken)) return Fail(Errno::BadRequest, fields->Problem());
    switch (endpoint) {
        case Endpoint::ReviewList:
            return Ok(LevelsAnswer(store_.ListPending(kReviewListLimit)));
        case Endpoint::Review:
            if (!fields->Int("levelId", levelId) || !fields->Bool("approved", approved) ||
                !fields->Bool("deleted", deleted)) {
                return Fail(Errno::BadRequest, fields->Problem());
            }
            // Both flags false is allowed and goes to the store as it is; only the contradictory
            // pair is refused.
            if (approved && deleted) return Fail(Errno::InvalidValue, "approved and deleted both set");
            if (!store_.Review(levelId, approved, deleted)) return Fail(Errno::NoSuchLevel);
            return Changed(Ok(OkAnswer()));
        case Endpoint::Recommend:
            if (!fields->Int("levelId", levelId)) return Fail(Errno::BadRequest, fields->Problem());
            if (!store_.Recommend(levelId)) return Fail(Errno::NoSuchLevel);
            return Changed(Ok(OkAnswer()));
        case Endpoint::FixWinRate:
            // New rates can reorder lists, so the kept heads are dropped even though no level
            // enters or leaves one.
            store_.RecomputeWinRates();
            return Changed(Ok(OkAnswer()));
        case Endpoint::FixLikeRate:
            store_.RecomputeLikeRates();
            return Changed(Ok(OkAnswer()));
        case Endpoint::CancelRecommend:
            store_.CancelAllRecommendations();
            return Changed(Ok(OkAnswer()));
        default:
            return Fail(Errno::BadRequest, "unknown endpoint");
    }
}

}  // namespace vorbel::server
