/*
 * Clears a holder node, builds a level from its content and hangs it there, centred and scaled.
 */
#include "game/screens/LevelThumbnail.h"

#include <memory>

#include "engine/scene/Node.h"
#include "game/gameplay/LevelGenerater.h"

namespace vorbel {

void ShowLevelThumbnail(engine::Node* holder, std::string_view content, float scale) {
    if (!holder) return;
    // Immediate destruction makes childCount fall on each pass, which is what ends this loop.
    while (holder->childCount() > 0)
        engine::Node::DestroyImmediate(holder->GetChild(holder->childCount() - 1));
    std::unique_ptr<engine::Node> level =
        LevelGenerater::Instance().GetLevel(content, LevelGeneratorType::LevelList);
    if (!level) return;
    engine::Node* shown = holder->AddChild(std::move(level));
    shown->SetLocalPosition({0, 0, 0});
    shown->SetLocalScale(scale);
}

}  // namespace vorbel
