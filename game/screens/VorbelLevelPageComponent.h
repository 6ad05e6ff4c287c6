#pragma once
// One page of the level select: up to ROW_COUNT x COL_COUNT levels. A page is built
// empty; its cells (and their level previews) come with the first Load().
#include <vector>

#include "engine/scene/Component.h"
#include "game/data/ConfigRecords.h"

namespace engine {
class Node;
class Template;
}  // namespace engine

namespace vorbel {

class VorbelLevelItemComponent;

class VorbelLevelPageComponent : public engine::Component {
public:
    // Vertical distance between the rows, layout units.
    static constexpr float ROW_SPACING = 284;

    int32_t COL_COUNT = 3;
    int32_t ROW_COUNT = 2;
    const engine::Template* levelItemPrefab = nullptr;
    engine::Node* levelContainer = nullptr;
    bool loaded = false;
    float levelPageWidth = 0;
    std::vector<LevelConfig> levelConfigs;

    void InitWith(std::vector<LevelConfig> configs, float pageWidth);
    // Builds the cells once; later calls do nothing.
    void Load();

    // The cells in building order (first row left to right, then the second).
    const std::vector<VorbelLevelItemComponent*>& items() const { return items_; }

private:
    std::vector<VorbelLevelItemComponent*> items_;
};

}  // namespace vorbel
