#pragma once
// The static configuration tables, loaded once at start-up and never written back.
// Callers get the records themselves (the random-reward draw writes into them).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/NodeSingleton.h"
#include "game/data/ConfigRecords.h"

namespace vorbel {

// The tables as read from their texts, kept apart from the manager so that a reload can
// copy them whole.
struct ConfigTables {
    std::vector<LevelConfig> levelConfigs;
    std::vector<SkinConfig> skinConfigs;   // SKIN
    std::vector<SkinConfig> skin2Configs;  // EGG_SKIN
    std::vector<SkinConfig> skin3Configs;  // WALL_SKIN
    std::vector<DailyBonusConfig> dailyBonusList;
    std::vector<ElementConfig> elementConfigs;
    ServerConfig serverConfig;
    std::map<std::string, std::vector<LevelConfig>> levelGroupConfigs;
    std::map<std::string, std::vector<LevelConfig>> levelGroupFullConfigs;
};

class ConfigMan : public NodeSingleton<ConfigMan>, public ConfigTables {
public:
    static inline const std::string LEVEL_CONFIG = "Config/LevelConfigs";
    static inline const std::string SKIN_CONFIGS = "Config/SkinConfigs";
    static inline const std::string SKIN2_CONFIGS = "Config/Skin2Configs";
    static inline const std::string SKIN3_CONFIGS = "Config/Skin3Configs";
    static inline const std::string DAILY_BONUS_CONFIGS = "Config/DailyBonusConfigs";
    static inline const std::string ELEMENT_CONFIGS = "Config/ElementConfigs";
    static inline const std::string SERVER_CONFIGS = "Config/ServerConfigs";

    // Level groups whose files "Config/LevelConfigs_<GROUP>" replace the first levels.
    std::vector<std::string> levelGroups;

    // Reads every table again. Texts unchanged since the last parse (headless attempts
    // reload before every shot) are not parsed again: the tables parsed from them are
    // copied, which also undoes what play wrote into the records.
    void Reload();
    // The text of the asset GamePrefix + config (".json"), or none (logged).
    std::optional<std::string> loadConfig(const std::string& config);

    int32_t GetMaxLevel() const;
    std::vector<LevelConfig>& GetLevelConfigs(const std::string& group);
    std::vector<LevelConfig>& GetFullLevelConfigs(const std::string& group);
    // Beyond the last level, the last one; none only when the table is empty.
    const LevelConfig* GetLevelConfig(int32_t id, const std::string& group);
    void SetLevelConfig(const LevelConfig& levelConfig, const std::string& group);

    const DailyBonusConfig* GetDailyBonusConfig(int32_t id) const;
    const DailyBonusConfig* GetMaxDailyBonus() const;

    std::vector<SkinConfig>& GetSkinConfigs(ItemType itemType);
    // None (logged) for an id outside the catalogue.
    SkinConfig* GetSkinConfig(int32_t id, ItemType itemType);
    SkinConfig* GetSkinConfig(int32_t id);

    const ElementConfig* GetElementConfig(int32_t id) const;
    const ServerHttpConfig& GetServerHttpConfig() const;
};

}  // namespace vorbel
