#pragma once
// Request and answer records of the level service. Requests are written as
// compact JSON, fields in declaration order with a base record's fields first.
// Answers are read by key name: unknown keys ignored, missing or null keys left
// at their defaults, a key of the wrong type or an out-of-range number makes the
// whole answer unreadable; in a level list only that level is skipped, with a log line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/ServerLevelConfig.h"

namespace vorbel::protocol {

struct LoginParam {
    std::string facebookToken;  // "" for a device-only sign-in
    std::string deviceId;
    int32_t platform = 3;
    std::string checksum;  // LoginChecksum(deviceId, application secret)
};

struct TokenOnly {
    std::string token;
};

struct UploadLevel : TokenOnly {
    std::string content;
    std::string playerName;
};

struct EditLevel : UploadLevel {
    int32_t id = 0;
};

struct DeleteLevel : TokenOnly {
    int32_t levelId = 0;
};

struct FetchLevel {
    int32_t limit = 0;
    int32_t type = 0;  // a LevelType
    std::vector<int32_t> excludes;
};

struct FeedBackLevel {
    bool like = false;
    int32_t levelId = 0;
};

struct ReviewLevel {
    int32_t levelId = 0;
    bool approved = false;
    bool deleted = false;
};

struct RecommendLevel {
    int32_t levelId = 0;
};

struct LevelIdOnly {
    int32_t levelId = 0;
};

std::string ToJson(const LoginParam& r);
std::string ToJson(const TokenOnly& r);
std::string ToJson(const UploadLevel& r);
std::string ToJson(const EditLevel& r);
std::string ToJson(const DeleteLevel& r);
std::string ToJson(const FetchLevel& r);
std::string ToJson(const FeedBackLevel& r);
std::string ToJson(const ReviewLevel& r);
std::string ToJson(const RecommendLevel& r);
std::string ToJson(const LevelIdOnly& r);

// `errno` is a macro, hence `errNo`.
struct BaseResult {
    int32_t errNo = 0;  // 0: the request succeeded
    std::string errmsg;
};

struct LoginData {
    int32_t playerId = 0;
    std::string token;
    std::string secret;
};

struct LoginResult : BaseResult {
    std::optional<LoginData> data;
};

struct FetchLevelsResult : BaseResult {
    std::optional<std::vector<ServerLevelConfig>> data;
};

// None when `text` is not a JSON object of the record's shape; never throws.
std::optional<BaseResult> ParseBaseResult(std::string_view text);
std::optional<LoginResult> ParseLoginResult(std::string_view text);
std::optional<FetchLevelsResult> ParseFetchLevelsResult(std::string_view text);

}  // namespace vorbel::protocol
