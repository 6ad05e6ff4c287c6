/*
 * Translates the service's records to and from JSON. Outgoing records are written member by member
 * into an ordered object and become text through Dump. Incoming text goes through ParseObject, and
 * a Reader then checks the type, and for integers the range, of the members it is asked for. A
 * missing or null member keeps the record's default, while a wrong one makes the record
 * unreadable. A parsed answer is not yet a success: its errno is left for the caller to judge.
 */
#include "game/online/LevelServiceRecords.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace vorbel::protocol {
namespace {

// Checked before anything is reserved or read: a list of 1000 passes, one of 1001 makes the whole
// answer unreadable.
constexpr size_t kMaxLevelsPerAnswer = 1000;

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// Text that is not valid UTF-8 is written with replacement characters instead of
// throwing; the text that is signed is this output, so it still matches.
std::string Dump(const OrderedJson& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Put(OrderedJson& j, const TokenOnly& r) {
    j["token"] = r.token;
}
void Put(OrderedJson& j, const UploadLevel& r) {
    // The cast picks the TokenOnly overload; without it this function would call itself without
    // end.
    Put(j, static_cast<const TokenOnly&>(r));
    j["content"] = r.content;
    j["playerName"] = r.playerName;
}

// Reads members into a record; the first mismatch marks the whole record unreadable.
class Reader {
public:
    // Keeps a reference to the object and pointers to key names, so both must outlive the reader;
    // the parsers hold the Json in a local for that.
    explicit Reader(const Json& object) : object_(object) {}
    bool ok() const { return ok_; }
    // The member that made the record unreadable, for the log.
    const char* badKey() const { return badKey_; }

    template <class Int>
    void Integer(const char* key, Int& out) {
        const Json* v = Find(key);
        if (!v) return;
        // Unsigned comes first because is_number_integer is true for unsigned values too, and
        // 18446744073709551615 read as int64_t would become -1. For a 32-bit signed member
        // 2147483647 is taken and 2147483648 refused; 3.0 and "3" are no integers and fail.
        if (v->is_number_unsigned()) {
            const auto u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return Fail(key);
            out = static_cast<Int>(u);
        } else if (v->is_number_integer()) {
            const auto i = v->get<int64_t>();
            if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) return Fail(key);
            out = static_cast<Int>(i);
        } else {
            Fail(key);
        }
    }
    void Text(const char* key, std::string& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_string()) return Fail(key);
        out = v->get<std::string>();
    }
    void Flag(const char* key, bool& out) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Fail(key);
        out = v->get<bool>();
    }
    // The member as an object or list of the wanted kind; none when missing or null.
    const Json* Nested(const char* key, bool wantList) {
        const Json* v = Find(key);
        if (!v) return nullptr;
        // A wrong kind returns null just as a missing member does, so the caller has to check ok()
        // afterwards to tell them apart.
        if (wantList ? !v->is_array() : !v->is_object()) {
            Fail(key);
            return nullptr;
        }
        return v;
    }
    void Fail(const char* key = nullptr) {
        // The first bad key stays for the log; later members are still read but cannot make the
        // record readable again.
        if (ok_) badKey_ = key;
        ok_ = false;
    }

private:
    const Json* Find(const char* key) const {
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    const Json& object_;
    bool ok_ = true;
    const char* badKey_ = nullptr;
};

void Read(Reader& r, BaseResult& out) {
    r.Integer("errno", out.errNo);
    r.Text("errmsg", out.errmsg);
}

// False, with the reason in `why`, when the record is not a level of the right shape.
bool ReadLevel(const Json& j, ServerLevelConfig& out, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return false;
    }
    // No member is required: an empty object passes with the defaults. On failure the level may be
    // half filled, and the caller drops it.
    Reader r(j);
    r.Integer("_id", out._id);
    r.Integer("playerId", out.playerId);
    r.Text("playerName", out.playerName);
    r.Text("content", out.content);
    r.Integer("likeCount", out.likeCount);
    r.Integer("challengeCount", out.challengeCount);
    r.Integer("winCount", out.winCount);
    r.Text("createdAt", out.createdAt);
    r.Flag("deleted", out.deleted);
    r.Flag("approved", out.approved);
    if (!r.ok()) why = std::string(r.badKey() ? r.badKey() : "a member") + " has the wrong type or range";
    return r.ok();
}

Json ParseObject(std::string_view text) {
    // With exceptions off, broken text comes back as a discarded value. Valid JSON of another
    // kind, such as [] or 5, is turned into the same, so the parsers need a single check.
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    return j.is_object() ? j : Json(Json::value_t::discarded);
}

}  // namespace

std::string ToJson(const LoginParam& r) {
    OrderedJson j;
    j["facebookToken"] = r.facebookToken;
    j["deviceId"] = r.deviceId;
    j["platform"] = r.platform;
    j["checksum"] = r.checksum;
    return Dump(j);
}

std::string ToJson(const TokenOnly& r) {
    OrderedJson j;
    Put(j, r);
    return Dump(j);
}

std::string ToJson(const UploadLevel& r) {
    OrderedJson j;
    Put(j, r);
    return Dump(j);
}

std::string ToJson(const EditLevel& r) {
    OrderedJson j;
    Put(j, static_cast<const UploadLevel&>(r));
    j["id"] = r.id;
    return Dump(j);
}

std::string ToJson(const DeleteLevel& r) {
    OrderedJson j;
    Put(j, static_cast<const TokenOnly&>(r));
    j["levelId"] = r.levelId;
    return Dump(j);
}

std::string ToJson(const FetchLevel& r) {
    OrderedJson j;
    j["limit"] = r.limit;
    j["type"] = r.type;
    // Set before the loop so that an empty list is written as [] and not left out; ids 7 and 9
    // give [7,9].
    j["excludes"] = OrderedJson::array();
    for (int32_t id : r.excludes) j["excludes"].push_back(id);
    return Dump(j);
}

std::string ToJson(const FeedBackLevel& r) {
    OrderedJson j;
    j["like"] = r.like;
    j["levelId"] = r.levelId;
    return Dump(j);
}

std::string ToJson(const ReviewLevel& r) {
    OrderedJson j;
    j["levelId"] = r.levelId;
    j["approved"] = r.approved;
    j["deleted"] = r.deleted;
    return Dump(j);
}

std::string ToJson(const RecommendLevel& r) {
    OrderedJson j;
    j["levelId"] = r.levelId;
    return Dump(j);
}

std::string ToJson(const LevelIdOnly& r) {
    OrderedJson j;
    j["levelId"] = r.levelId;
    return Dump(j);
}

std::optional<BaseResult> ParseBaseResult(std::string_view text) {
    const Json j = ParseObject(text);
    if (j.is_discarded()) return std::nullopt;
    BaseResult out;
    Reader r(j);
    Read(r, out);
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<LoginResult> ParseLoginResult(std::string_view text) {
    const Json j = ParseObject(text);
    if (j.is_discarded()) return std::nullopt;
    LoginResult out;
    Reader r(j);
    Read(r, out);
    // An answer without data, such as {"errno":1}, is still a result, with its data unset.
    if (const Json* data = r.Nested("data", false)) {
        Reader d(*data);
        LoginData& login = out.data.emplace();
        d.Integer("playerId", login.playerId);
        d.Text("token", login.token);
        d.Text("secret", login.secret);
        // The nested reader has its own state, so its failure must be carried over; otherwise a
        // token of the wrong type would pass as a half-filled sign-in.
        if (!d.ok()) r.Fail();
    }
    if (!r.ok()) return std::nullopt;
    return out;
}

std::optional<FetchLevelsResult> ParseFetchLevelsResult(std::string_view text) {
    const Json j = ParseObject(text);
    if (j.is_discarded()) return std::nullopt;
    FetchLevelsResult out;
    Reader r(j);
    Read(r, out);
    if (const Json* data = r.Nested("data", true)) {
        // The service caps lists at 100; far more is a broken or hostile answer.
        if (data->size() > kMaxLevelsPerAnswer) return std::nullopt;
        // From here on the list is set even if it stays empty, which keeps an answer of [] apart
        // from one without data.
        auto& levels = out.data.emplace();
        levels.reserve(data->size());
        // One bad record costs only itself: the lobby still shows the others.
        for (size_t i = 0; i < data->size(); ++i) {
            ServerLevelConfig level;
            std::string why;
            if (ReadLevel((*data)[i], level, why)) {
                levels.push_back(std::move(level));
            } else {
                // Positions are counted from 1, so index 0 of 30 is logged as "level 1 of 30". The
                // outer reader is not marked, and the answer stays readable.
                engine::Log::Warning("level list: level " + std::to_string(i + 1) + " of " +
                                     std::to_string(data->size()) + " skipped (" + why + ")");
            }
        }
    }
    if (!r.ok()) return std::nullopt;
    return out;
}

}  // namespace vorbel::protocol
