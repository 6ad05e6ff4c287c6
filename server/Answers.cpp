/*
 * Builds the service's JSON answers by appending text to one string, without a document tree in
 * between. Open writes the error fields and leaves the object unclosed; the answer functions add
 * their data and the closing braces. AppendLevelJson writes one level, either straight into a list
 * answer or into a text that is kept and later joined by LevelsAnswerOfJson.
 */
#include "server/Answers.h"

#include <cstdio>
#include <ctime>

#include "server/JsonText.h"

namespace vorbel::server {
namespace {

// {"errno":N,"errmsg":"..." — the caller adds further fields and the closing brace.
std::string Open(Errno code, std::string_view detail = {}) {
    std::string message = ErrnoMessage(code);
    // A detail follows the fixed message after a colon: BadRequest with the detail "name" reads
    // "bad request: name".
    if (!detail.empty()) {
        message += ": ";
        message += detail;
    }
    std::string out = "{\"errno\":";
    AppendJsonInt(out, static_cast<int>(code));
    out += ",\"errmsg\":";
    AppendJsonString(out, message);
    return out;
}

}  // namespace

void AppendLevelJson(std::string& out, const LevelRecord& r) {
    // Room for the whole object at once: grown piece by piece, a text kept on its own
    // (the list heads) would hold up to twice its size.
    out.reserve(out.size() + r.contentJson.size() + r.playerName.size() + 256);
    out += "{\"_id\":";
    AppendJsonInt(out, r.id);
    out += ",\"playerId\":";
    AppendJsonInt(out, r.playerId);
    out += ",\"playerName\":";
    AppendJsonString(out, r.playerName);
    out += ",\"content\":";
    // The content is inserted as it stands, without quoting or checking, so it must already be
    // valid JSON. An empty one becomes an empty JSON string, because nothing after the colon would
    // break the object.
    if (r.contentJson.empty()) {
        out += "\"\"";
    } else {
        out += r.contentJson;
    }
    out += ",\"likeCount\":";
    AppendJsonInt(out, r.likeCount);
    out += ",\"challengeCount\":";
    AppendJsonInt(out, r.challengeCount);
    out += ",\"winCount\":";
    AppendJsonInt(out, r.winCount);
    out += ",\"createdAt\":";
    AppendJsonString(out, FormatUtcTime(r.createdAtMs));
    out += ",\"deleted\":";
    out += r.deleted ? "true" : "false";
    out += ",\"approved\":";
    out += r.approved ? "true" : "false";
    out += '}';
}

std::string ErrorAnswer(Errno code, std::string_view detail) {
    return Open(code, detail) + "}";
}

std::string OkAnswer() {
    return Open(Errno::Ok) + "}";
}

std::string LoginAnswer(int64_t playerId, std::string_view token, std::string_view secret) {
    std::string out = Open(Errno::Ok);
    out += ",\"data\":{\"playerId\":";
    AppendJsonInt(out, playerId);
    out += ",\"token\":";
    AppendJsonString(out, token);
    out += ",\"secret\":";
    AppendJsonString(out, secret);
    out += "}}";
    return out;
}

std::string UploadAnswer(int64_t levelId) {
    std::string out = Open(Errno::Ok);
    out += ",\"data\":{\"_id\":";
    AppendJsonInt(out, levelId);
    out += "}}";
    return out;
}

std::string LevelsAnswer(const std::vector<LevelRecord>& levels) {
    // Only an estimate: 64 bytes for the frame and 256 a level for keys, numbers and the date. The
    // string still grows if escaping a name needs more.
    size_t estimate = 64;
    for (const LevelRecord& r : levels) estimate += r.contentJson.size() + r.playerName.size() + 256;
    std::string out = Open(Errno::Ok);
    out.reserve(estimate);
    out += ",\"data\":[";
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i > 0) out += ',';
        AppendLevelJson(out, levels[i]);
    }
    out += "]}";
    return out;
}

std::string LevelsAnswerOfJson(const std::vector<std::string_view>& levels) {
    // One byte a level covers its comma. The frame around the list takes 35 of the 64 bytes, so
    // the joined text fits without growing again.
    size_t size = 64;
    for (std::string_view level : levels) size += level.size() + 1;
    std::string out = Open(Errno::Ok);
    out.reserve(size);
    out += ",\"data\":[";
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i > 0) out += ',';
        out += levels[i];
    }
    out += "]}";
    return out;
}

std::string FormatUtcTime(int64_t msSinceEpoch) {
    const std::time_t seconds = static_cast<std::time_t>(msSinceEpoch / 1000);
    // gmtime_r fills the caller's own struct, so threads formatting times at once do not share a
    // buffer. For 1500 ms it gets 1 second and the remainder 500 is printed as milliseconds:
    // 1970-01-01T00:00:01.500Z.
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(msSinceEpoch % 1000));
    return text;
}

}  // namespace vorbel::server
