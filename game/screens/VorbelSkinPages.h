#pragma once
// The pages and cells of the skins store. Bird and Egg pages hold two rows of five
// skins and run the random draw's flickering highlight; Wall pages hold one row of
// five balloon looks, each with its own use button.
#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/TTEvent.h"
#include "game/data/ConfigRecords.h"

namespace engine {
class Image;
class Template;
}  // namespace engine

namespace vorbel {

// Listens to "UpdateSkin" while it lives and redraws through Redraw().
class SkinRedrawListener : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void OnUpdateSkin(TTEvent&) { Redraw(); }
    virtual void Redraw() = 0;

private:
    bool listening_ = false;
};

class VorbelSkinItemComponent : public SkinRedrawListener {
public:
    void InitWith(std::optional<SkinConfig> config, ItemType type, int index);
    void Redraw() override;
    bool Owned() const;  // a cell without skin counts as owned
    void ShowSelect(bool on);
    void SkinClicked();

    ItemType itemType = ItemType::NONE;
    engine::Image* spSelect = nullptr;
    engine::Image* spSkin = nullptr;
    engine::Image* spLock = nullptr;
    std::optional<SkinConfig> skinConfig;
    int itemIndex = 0;
};

class VorbelSkinPageComponent : public engine::Component {
public:
    static constexpr int COL_COUNT = 5;
    static constexpr int ROW_COUNT = 2;
    static constexpr float kCellWidth = 130;
    static constexpr float kCellHeight = 150;
    static constexpr float kDrawSeconds = 3.0f;

    void InitWith(std::vector<SkinConfig> configs, ItemType type);
    // The flickering highlight over the locked cells; endAction(prize) when it ends.
    void ShowRandomSkinAnim(const SkinConfig& prize, std::function<void(const SkinConfig&)> endAction);
    // The locked skins of this page that a draw may give.
    std::vector<const SkinConfig*> Drawable() const;

    const engine::Template* cellTemplate = nullptr;
    engine::Node* cellContainer = nullptr;
    std::vector<SkinConfig> skinConfigs;
    std::vector<VorbelSkinItemComponent*> cells;
    std::optional<SkinConfig> skinConfig;  // the skin being drawn
    std::function<void(const SkinConfig&)> endAction;
    float totalAnimTime = 0;
    float currentDelayTime = 0.1f;

private:
    void Flicker();
    ItemType type_ = ItemType::NONE;
};

class VorbelBalloonSkinItemComponent : public SkinRedrawListener {
public:
    void InitWith(std::optional<SkinConfig> config, int index);
    void Redraw() override;
    void UseClicked();

    ItemType itemType = ItemType::WALL_SKIN;
    engine::Image* spSelect = nullptr;
    engine::Image* spSkin = nullptr;
    engine::Node* ndUse = nullptr;
    engine::Node* ndUsing = nullptr;
    engine::Image* spLock = nullptr;  // on a balloon look not owned yet
    std::optional<SkinConfig> skinConfig;
    int itemIndex = 0;
};

class VorbelBalloonSkinPageComponent : public engine::Component {
public:
    static constexpr int COL_COUNT = 5;
    static constexpr int ROW_COUNT = 1;
    static constexpr float kCellWidth = 122;

    void InitWith(std::vector<SkinConfig> configs);

    const engine::Template* cellTemplate = nullptr;
    engine::Node* cellContainer = nullptr;
    std::vector<SkinConfig> skinConfigs;
};

}  // namespace vorbel
