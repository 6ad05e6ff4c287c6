/*
 * Loads the configuration tables from asset files and answers lookups on them. Reload fills the
 * lists; levels and skins are then found by position, with id 1 first, while elements and daily
 * bonuses are searched by their stored id. A level group has two lists, its own levels and a full
 * one completed from the base table. Lookups return pointers and references into these vectors, so
 * a Reload, or a SetLevelConfig that appends, can invalidate them.
 */
#include "game/data/ConfigMan.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/AppConstant.h"
#include "game/data/ConfigJson.h"

namespace vorbel {

namespace {
std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative;
    // hence the unsigned cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// A file that is not found and one that cannot be read end the same way: one log entry and no
// value.
std::optional<std::string> ConfigMan::loadConfig(const std::string& config) {
    const std::string asset = AppConstant::GamePrefix + config + ".json";
    std::optional<std::string> path = engine::Paths::FindAsset(asset);
    std::optional<std::string> text = path ? engine::Paths::ReadFile(*path) : std::nullopt;
    if (!text) engine::Log::Error("ConfigMan: the configuration " + asset + " is missing");
    return text;
}

void ConfigMan::Reload() {
    auto text = [this](const std::string& config) { return loadConfig(config).value_or(""); };
    // The base levels must be read before the groups, whose full lists are completed from them.
    levelConfigs = ReadLevelConfigs(text(LEVEL_CONFIG), LEVEL_CONFIG);
    levelGroupConfigs.clear();
    levelGroupFullConfigs.clear();
    for (const std::string& group : levelGroups) {
        // The group is upper-cased for the file name only: "b" reads the table ending in "_B" but
        // is stored under "b", so lookups need the original spelling.
        const std::string name = LEVEL_CONFIG + "_" + Upper(group);
        std::vector<LevelConfig> own = ReadLevelConfigs(text(name), name);
        // The group replaces the first k levels and keeps the rest of the base list.
        std::vector<LevelConfig> full = own;
        // With 3 own levels and 10 base levels this appends base indexes 3 to 9, giving 10 again.
        // A group at least as long as the base gets nothing appended.
        for (size_t i = own.size(); i < levelConfigs.size(); ++i) full.push_back(levelConfigs[i]);
        levelGroupConfigs[group] = std::move(own);
        levelGroupFullConfigs[group] = std::move(full);
    }
    skinConfigs = ReadSkinConfigs(text(SKIN_CONFIGS), SKIN_CONFIGS);
    skin2Configs = ReadSkinConfigs(text(SKIN2_CONFIGS), SKIN2_CONFIGS);
    skin3Configs = ReadSkinConfigs(text(SKIN3_CONFIGS), SKIN3_CONFIGS);
    elementConfigs = ReadElementConfigs(text(ELEMENT_CONFIGS), ELEMENT_CONFIGS);
    serverConfig = ReadServerConfig(text(SERVER_CONFIGS), SERVER_CONFIGS);
    dailyBonusList = ReadDailyBonusConfigs(text(DAILY_BONUS_CONFIGS), DAILY_BONUS_CONFIGS);
}

// Takes the id of the last base entry, so the table has to be in ascending order. Groups are not
// considered.
int32_t ConfigMan::GetMaxLevel() const {
    return levelConfigs.empty() ? 0 : levelConfigs.back().id;
}

// An unknown group yields the base list itself, not a copy, so changes made through the result
// reach the base levels.
std::vector<LevelConfig>& ConfigMan::GetLevelConfigs(const std::string& group) {
    auto it = levelGroupConfigs.find(group);
    return it != levelGroupConfigs.end() ? it->second : levelConfigs;
}

std::vector<LevelConfig>& ConfigMan::GetFullLevelConfigs(const std::string& group) {
    auto it = levelGroupFullConfigs.find(group);
    return it != levelGroupFullConfigs.end() ? it->second : levelConfigs;
}

// Clamps instead of failing: with 50 levels, id 0 gives the first one and logs an error, id 51
// gives the last one silently, and id 7 gives index 6. The result is null only when the list is
// empty.
const LevelConfig* ConfigMan::GetLevelConfig(int32_t id, const std::string& group) {
    const auto& list = GetFullLevelConfigs(group);
    if (list.empty()) {
        engine::Log::Error("ConfigMan: no level configuration loaded");
        return nullptr;
    }
    if (id < 1) {
        engine::Log::Error("ConfigMan: level id " + std::to_string(id) + " is below 1; using level 1");
        return &list.front();
    }
    if (static_cast<size_t>(id) > list.size()) return &list.back();
    return &list[static_cast<size_t>(id) - 1];
}

// Matches on the stored id, not on position, and appends when no entry has it.
void ConfigMan::SetLevelConfig(const LevelConfig& levelConfig, const std::string& group) {
    auto& list = GetLevelConfigs(group);
    for (LevelConfig& c : list) {
        if (c.id == levelConfig.id) {
            c = levelConfig;
            return;
        }
    }
    list.push_back(levelConfig);
}

const DailyBonusConfig* ConfigMan::GetDailyBonusConfig(int32_t id) const {
    for (const auto& c : dailyBonusList)
        if (c.id == id) return &c;
    return nullptr;
}

// The last entry counts as the maximum; nothing is compared, so the table's order decides.
const DailyBonusConfig* ConfigMan::GetMaxDailyBonus() const {
    return dailyBonusList.empty() ? nullptr : &dailyBonusList.back();
}

std::vector<SkinConfig>& ConfigMan::GetSkinConfigs(ItemType itemType) {
    if (itemType == ItemType::WALL_SKIN) return skin3Configs;
    if (itemType == ItemType::EGG_SKIN) return skin2Configs;
    return skinConfigs;
}

// Unlike levels, a skin id out of range is not clamped: it is logged and gives null, so callers
// must check. The pointer is mutable and leads into the table itself.
SkinConfig* ConfigMan::GetSkinConfig(int32_t id, ItemType itemType) {
    auto& list = GetSkinConfigs(itemType);
    if (id < 1 || static_cast<size_t>(id) > list.size()) {
        engine::Log::Error("ConfigMan: no " + std::string(ItemTypeName(itemType)) + " skin with id " +
                           std::to_string(id));
        return nullptr;
    }
    return &list[static_cast<size_t>(id) - 1];
}

SkinConfig* ConfigMan::GetSkinConfig(int32_t id) {
    return GetSkinConfig(id, ItemType::SKIN);
}

const ElementConfig* ConfigMan::GetElementConfig(int32_t id) const {
    for (const auto& c : elementConfigs)
        if (c.id == id) return &c;
    return nullptr;
}

// A server type without its own case gets the release endpoint.
const ServerHttpConfig& ConfigMan::GetServerHttpConfig() const {
    switch (AppConstant::ServerType) {
        case ServerType::Debug:
            return serverConfig.debug;
        case ServerType::Local:
            return serverConfig.local;
        case ServerType::LocalProd:
            return serverConfig.localprod;
        default:
            return serverConfig.release;
    }
}

}  // namespace vorbel
