/*
 * Fills one page with a grid of level cells on the first Load. InitWith must come before Load,
 * since the cells take their records and column spacing from the values it stores.
 */
#include "game/screens/VorbelLevelPageComponent.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/screens/VorbelLevelItemComponent.h"

namespace vorbel {

using engine::Node;

void VorbelLevelPageComponent::InitWith(std::vector<LevelConfig> configs, float pageWidth) {
    levelConfigs = std::move(configs);
    levelPageWidth = pageWidth;
}

void VorbelLevelPageComponent::Load() {
    if (loaded) return;
    // Set before the checks, so a page that fails is not tried again and logs its error once.
    loaded = true;
    if (!levelItemPrefab || !levelContainer) {
        engine::Log::Error("level select: page " + node()->name() + " has no cell template or container");
        return;
    }
    size_t next = 0;
    for (int r = 0; r < ROW_COUNT; ++r) {
        for (int c = 0; c < COL_COUNT; ++c) {
            Node* cell = levelItemPrefab->Instantiate(levelContainer);
            auto* item = cell ? cell->GetComponent<VorbelLevelItemComponent>() : nullptr;
            if (!item) {
                engine::Log::Error("level select: cell template " + levelItemPrefab->path() +
                                   " has no VorbelLevelItemComponent");
                if (cell) Node::DestroyImmediate(cell);
                return;
            }
            std::optional<LevelConfig> config;
            // Cells past the last record get an empty optional and hide themselves: with 4 levels,
            // the fifth and sixth cells stay hidden.
            if (next < levelConfigs.size()) config = levelConfigs[next++];
            // With a width of 720 the columns lie at -240, 0 and 240, and the rows at 130 and
            // -130.
            cell->SetLocalPosition(
                {levelPageWidth / static_cast<float>(COL_COUNT) * static_cast<float>(c - 1),
                 (0.5f - static_cast<float>(r)) * ROW_SPACING, 0});
            cell->SetLocalScale(1.0f);
            items_.push_back(item);
            item->Init(std::move(config), r * COL_COUNT + c);
        }
    }
}

}  // namespace vorbel
