#pragma once
// Readers of the configuration tables. A table that is not JSON or not of the expected
// shape reads as empty (logged); an entry that is not an object is skipped; a member of
// the wrong type keeps the record's construction value. All of it is logged with the
// table's name.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConfigRecords.h"

namespace vorbel {

std::vector<LevelConfig> ReadLevelConfigs(std::string_view text, const std::string& table);
std::vector<SkinConfig> ReadSkinConfigs(std::string_view text, const std::string& table);
std::vector<DailyBonusConfig> ReadDailyBonusConfigs(std::string_view text, const std::string& table);
std::vector<ElementConfig> ReadElementConfigs(std::string_view text, const std::string& table);
ServerConfig ReadServerConfig(std::string_view text, const std::string& table);

// Compact JSON of one level, members in order ({"id":1,"hintLines":[{"x":0,"y":0}]}).
std::string WriteLevelConfig(const LevelConfig& level);

}  // namespace vorbel
