#pragma once
// JSON answers of the level service, with the field names and order the game's
// client reads: BaseResult, LoginResult and FetchLevelsResult.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/Errno.h"
#include "server/LevelStore.h"

namespace vorbel::server {

// {"errno":N,"errmsg":"<message>[: detail]"}
std::string ErrorAnswer(Errno code, std::string_view detail = {});
std::string OkAnswer();
std::string LoginAnswer(int64_t playerId, std::string_view token, std::string_view secret);
// The new level's id as data {"_id":N}; the game ignores it.
std::string UploadAnswer(int64_t levelId);
// data: list of ServerLevelConfig.
std::string LevelsAnswer(const std::vector<LevelRecord>& levels);
// One ServerLevelConfig object, as LevelsAnswer writes it.
void AppendLevelJson(std::string& out, const LevelRecord& r);
// The same answer from objects written by AppendLevelJson.
std::string LevelsAnswerOfJson(const std::vector<std::string_view>& levels);

// "2024-05-01T12:00:00.000Z"
std::string FormatUtcTime(int64_t msSinceEpoch);

}  // namespace vorbel::server
