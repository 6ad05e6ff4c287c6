#pragma once
// Records of the static configuration tables, and the small reward records the
// progression screens pass around.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/ItemType.h"
#include "game/core/LevelRecords.h"

namespace vorbel {

// A sprite by atlas ("UI", "SkinsUI", ...) and name; the atlas loads from the game prefix.
struct SpriteRef {
    std::string atlas;
    std::string name;
    bool operator==(const SpriteRef&) const = default;
};

// Which resize handles the editor shows for a catalogue entry.
enum class EditorType : int32_t { Normal = 1, Corner = 2, None = 3 };

enum class SkinRewardType : int32_t { Normal = 1, Reward = 2, WatchAds = 3 };

struct SkinConfig {
    int32_t id = 0;
    std::string image;
    SkinRewardType type = SkinRewardType::Normal;
    std::string name;
    std::string enName;
    ItemType itemType = ItemType::NONE;  // written by the random-reward draw
    std::string tailColor;               // "r#g#b", each 0-255
    std::string color;

    const std::string& GetName() const { return name; }
    // Parsed on first use and cached.
    engine::Color GetColor() const;
    engine::Color GetTailColor() const;

private:
    mutable engine::Color color_{};
    mutable engine::Color tailColor_{};
    mutable bool colorParsed_ = false;
    mutable bool tailColorParsed_ = false;
};

// "r#g#b" with decimal channels 0-255 (fractions allowed) -> colour with alpha 1. Fewer
// than three parts, or parts that are not numbers, are a configuration error: logged,
// and the colour is white.
engine::Color ParseColorString(const std::string& text);

struct ItemConfig {
    ItemType type = ItemType::NONE;
    int32_t count = 0;
    std::string image;
    int32_t extra = 0;  // skin id for a skin reward

    std::optional<SpriteRef> GetSprite() const;
};

struct DailyBonusConfig {
    int32_t id = 0;
    ItemType type = ItemType::NONE;
    int32_t count = 0;
    int32_t extra = 0;
    std::string image;

    std::string GetImage() const;
    ItemConfig CreateItemCfg() const;
};

struct ElementConfig {
    int32_t id = 0;
    std::string image;   // palette icon in "SquareUI"
    std::string prefab;  // template "Prefabs/LevelItems/" + prefab
    bool color = false;
    std::optional<std::vector<float>> listScale;
    std::optional<std::vector<float>> startScale;
    EditorType type = EditorType::Normal;
    bool sliced = false;
    bool copyAlign = false;
    float maxScale = 0;

    engine::Vec2 GetStartScale() const;
    engine::Vec2 GetListScale() const;
};

struct ServerHttpConfig {
    std::string url;
    std::string port;
    std::string secret;  // never logged
    std::string Address() const { return url + ":" + port; }
};

struct ServerConfig {
    ServerHttpConfig debug;
    ServerHttpConfig release;
    ServerHttpConfig local;
    ServerHttpConfig localprod;
};

// One chest of the key box; skinConfig points into ConfigMan's catalogue.
struct BoxConfig {
    int32_t count = 0;
    ItemType type = ItemType::NONE;
    SkinConfig* skinConfig = nullptr;

    std::optional<SpriteRef> GetSprite() const;
};

}  // namespace vorbel
