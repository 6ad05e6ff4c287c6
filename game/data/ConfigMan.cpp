/*
 * Loads the configuration tables as texts, parses them into one ConfigTables value and answers
 * lookups on the copy held by the manager. Reload() builds a list of names and a matching list of
 * texts, which ParseTables consumes strictly in order. The last parse is shared by the whole
 * process behind a mutex, so an unchanged reload costs file reads and a copy only. Some lookups go
 * by position in the list and others by the record's id field.
 */
#include "game/data/ConfigMan.h"

#include <cctype>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/AppConstant.h"
#include "game/data/ConfigJson.h"

namespace vorbel {

namespace {
// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::optional<std::string> ConfigMan::loadConfig(const std::string& config) {
    const std::string asset = AppConstant::GamePrefix + config + ".json";
    std::optional<std::string> path = engine::Paths::FindAsset(asset);
    std::optional<std::string> text = path ? engine::Paths::ReadFile(*path) : std::nullopt;
    if (!text) engine::Log::Error("ConfigMan: the configuration " + asset + " is missing");
    return text;
}

namespace {
// `names` and `texts`: the base levels, each group's levels, then the other tables, in
// the order they are read here.
ConfigTables ParseTables(const std::vector<std::string>& groups, const std::vector<std::string>& names,
                         const std::vector<std::string>& texts) {
    ConfigTables t;
    size_t next = 0;
    // Each call takes the next text and its name, so the calls below must keep the order in which
    // Reload() lists the names. Swapping two of them would hand a table to the wrong reader.
    auto read = [&](auto reader) {
        const size_t at = next++;
        return reader(texts[at], names[at]);
    };
    t.levelConfigs = read(ReadLevelConfigs);
    for (const std::string& group : groups) {
        std::vector<LevelConfig> own = read(ReadLevelConfigs);
        // The group replaces the first k levels and keeps the rest of the base list.
        std::vector<LevelConfig> full = own;
        // With 5 base levels and 2 in the group, the full list is the group's 2 followed by base
        // levels 3, 4 and 5. A group at least as long as the base list adds nothing here.
        for (size_t i = own.size(); i < t.levelConfigs.size(); ++i) full.push_back(t.levelConfigs[i]);
        t.levelGroupConfigs[group] = std::move(own);
        t.levelGroupFullConfigs[group] = std::move(full);
    }
    t.skinConfigs = read(ReadSkinConfigs);
    t.skin2Configs = read(ReadSkinConfigs);
    t.skin3Configs = read(ReadSkinConfigs);
    t.elementConfigs = read(ReadElementConfigs);
    t.serverConfig = read(ReadServerConfig);
    t.dailyBonusList = read(ReadDailyBonusConfigs);
    return t;
}

// The last parse, with the texts and groups it came from.
struct LastParse {
    std::vector<std::string> groups;
    std::vector<std::string> texts;
    ConfigTables tables;
};
}  // namespace

void ConfigMan::Reload() {
    std::vector<std::string> names{LEVEL_CONFIG};
    for (const std::string& group : levelGroups) names.push_back(LEVEL_CONFIG + "_" + Upper(group));
    for (const std::string* name : {&SKIN_CONFIGS, &SKIN2_CONFIGS, &SKIN3_CONFIGS, &ELEMENT_CONFIGS,
                                    &SERVER_CONFIGS, &DAILY_BONUS_CONFIGS})
        names.push_back(*name);
    std::vector<std::string> texts;
    texts.reserve(names.size());
    // A missing file becomes an empty text instead of being left out, which keeps texts and names
    // aligned index by index.
    for (const std::string& name : names) texts.push_back(loadConfig(name).value_or(""));

    static std::mutex lock;
    static LastParse last;
    std::lock_guard<std::mutex> hold(lock);
    // An empty list of texts means nothing was parsed yet, since there are always at least seven
    // names. Groups are compared as well because texts alone do not settle the map keys: "a" and
    // "A" read the same file but are stored under different keys.
    if (last.texts.empty() || last.groups != levelGroups || last.texts != texts) {
        last.tables = ParseTables(levelGroups, names, texts);
        last.groups = levelGroups;
        last.texts = std::move(texts);
    }
    // Assigns only the ConfigTables part, leaving levelGroups and the node side alone. Pointers
    // and references taken from the tables earlier must not be used after this.
    static_cast<ConfigTables&>(*this) = last.tables;
}

// The id of the last base record, not the number of levels; 0 when the table is empty.
int32_t ConfigMan::GetMaxLevel() const {
    return levelConfigs.empty() ? 0 : levelConfigs.back().id;
}

// An unknown group gets the base list itself, so writing through the result then changes the base
// levels.
std::vector<LevelConfig>& ConfigMan::GetLevelConfigs(const std::string& group) {
    auto it = levelGroupConfigs.find(group);
    return it != levelGroupConfigs.end() ? it->second : levelConfigs;
}

std::vector<LevelConfig>& ConfigMan::GetFullLevelConfigs(const std::string& group) {
    auto it = levelGroupFullConfigs.find(group);
    return it != levelGroupFullConfigs.end() ? it->second : levelConfigs;
}

// Finds a level by position, not by its id field: in a list of 10, id 3 gives index 2 and id 12
// gives index 9.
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

// Matches on the id field and replaces the first hit, or else appends at the end. Appending may
// move the list's storage, which invalidates pointers into it.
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

const DailyBonusConfig* ConfigMan::GetMaxDailyBonus() const {
    return dailyBonusList.empty() ? nullptr : &dailyBonusList.back();
}

// Item types other than the two tested here fall through to the main skin catalogue.
std::vector<SkinConfig>& ConfigMan::GetSkinConfigs(ItemType itemType) {
    if (itemType == ItemType::WALL_SKIN) return skin3Configs;
    if (itemType == ItemType::EGG_SKIN) return skin2Configs;
    return skinConfigs;
}

// Ids are positions counted from 1. Unlike levels, an id out of range is not clamped, so callers
// must handle null.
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

const ServerHttpConfig& ConfigMan::GetServerHttpConfig() const {
    switch (AppConstant::ServerType) {
        case ServerType::Debug:
            return serverConfig.debug;
        case ServerType::Local:
            return serverConfig.local;
        case ServerType::LocalProd:
            return serverConfig.localprod;
        // Any server type without a case above uses the release address.
        default:
            return serverConfig.release;
    }
}

}  // namespace vorbel
