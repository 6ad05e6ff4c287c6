/*
 * Turns configuration text and reward types into what the screens draw: colours, scales and sprite
 * references. Colour text is parsed on first request and the result kept in the record, so later
 * calls skip the parser. The sprite lookups switch on the item type to pick an atlas and a name,
 * and return none for a type without a picture. Bad or short values fall back to white or to scale
 * 1, so these getters always return something usable.
 */
#include "game/data/ConfigRecords.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace vorbel {

// Walks the text from one '#' to the next. For "255#128#0" the parts start at 0, 4 and 8 and give
// about 1.0, 0.502 and 0. A fourth part is ignored, and the range is not checked, so 510 would
// give 2.0.
engine::Color ParseColorString(const std::string& text) {
    double channels[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // After the last part start is size + 1, so "10#20" stops here on the third round.
        // "10#20#" gets past with an empty part, which the number check rejects.
        if (start > text.size()) {
            engine::Log::Error("SkinConfig colour \"" + text + "\" has fewer than three parts");
            return engine::Color::White();
        }
        size_t end = text.find('#', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        char* stop = nullptr;
        const double v = std::strtod(part.c_str(), &stop);
        if (part.empty() || *stop != '\0' || !std::isfinite(v)) {
            engine::Log::Error("SkinConfig colour \"" + text + "\" has a part that is not a number");
            return engine::Color::White();
        }
        channels[i] = v;
        start = end + 1;
    }
    return {static_cast<float>(channels[0] / 255.0), static_cast<float>(channels[1] / 255.0),
            static_cast<float>(channels[2] / 255.0), 1.0f};
}

engine::Color SkinConfig::GetColor() const {
    if (!colorParsed_) {
        // The white fallback is cached too, so a bad text is logged once per record; changing the
        // text after the first call has no effect.
        color_ = ParseColorString(color);
        colorParsed_ = true;
    }
    return color_;
}

engine::Color SkinConfig::GetTailColor() const {
    if (!tailColorParsed_) {
        tailColor_ = ParseColorString(tailColor);
        tailColorParsed_ = true;
    }
    return tailColor_;
}

std::optional<SpriteRef> ItemConfig::GetSprite() const {
    switch (type) {
        case ItemType::SKIN:
        case ItemType::EGG_SKIN:
        case ItemType::WALL_SKIN:
            return SpriteRef{"SkinsUI", image};
        case ItemType::DIAMOND:
        case ItemType::COINS:
        case ItemType::BOX:
        case ItemType::HINT:
        case ItemType::REMEMBER:
        case ItemType::MAGNET:
        case ItemType::SHIELD:
            return SpriteRef{"UI", image};
        default:
            return std::nullopt;
    }
}

std::string DailyBonusConfig::GetImage() const {
    switch (type) {
        case ItemType::SKIN:
            return "skin_" + std::to_string(extra);
        case ItemType::EGG_SKIN:
            return "wall_" + std::to_string(extra);
        case ItemType::WALL_SKIN:
            return "balloon_" + std::to_string(extra);
        default:
            return image;
    }
}

ItemConfig DailyBonusConfig::CreateItemCfg() const {
    // Positional initialisers: they must follow ItemConfig's field order.
    return ItemConfig{type, count, GetImage(), extra};
}

namespace {
engine::Vec2 FirstTwo(const std::optional<std::vector<float>>& list) {
    // Elements after the second are ignored.
    if (!list || list->size() < 2) return {1, 1};
    return {(*list)[0], (*list)[1]};
}
}  // namespace

engine::Vec2 ElementConfig::GetStartScale() const {
    return FirstTwo(startScale);
}
engine::Vec2 ElementConfig::GetListScale() const {
    return FirstTwo(listScale);
}

std::optional<SpriteRef> BoxConfig::GetSprite() const {
    switch (type) {
        case ItemType::DIAMOND:
            return SpriteRef{"UI", "carrot"};
        case ItemType::SKIN:
            // A skin chest has no sprite until its skin is set.
            if (!skinConfig) return std::nullopt;
            return SpriteRef{"SkinsUI", "skin_" + std::to_string(skinConfig->id)};
        case ItemType::EGG_SKIN:
            if (!skinConfig) return std::nullopt;
            return SpriteRef{"SkinsUI", "wall_" + std::to_string(skinConfig->id)};
        case ItemType::HINT:
            return SpriteRef{"UI", "pack3"};
        case ItemType::REMEMBER:
            return SpriteRef{"UI", "pack4"};
        case ItemType::MAGNET:
            return SpriteRef{"UI", "shop_magnet"};
        case ItemType::SHIELD:
            return SpriteRef{"UI", "shop_shield"};
        default:
            return std::nullopt;
    }
}

}  // namespace vorbel
