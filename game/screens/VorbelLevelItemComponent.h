#pragma once
// One cell of the level select: the level's label, a still preview of the level when it
// is unlocked, a lock mark when it is not. Tapping an unlocked cell plays that level.
#include <optional>

#include "engine/scene/Component.h"
#include "game/data/ConfigRecords.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace vorbel {

class VorbelLevelItemComponent : public engine::Component {
public:
    // Scale of a level inside its cell (a 720 x 1000 level becomes 144 x 200).
    static constexpr float PREVIEW_SCALE = 0.2f;

    engine::Node* spLock = nullptr;
    engine::Node* ndLevel = nullptr;
    engine::Text* lblLevel = nullptr;
    std::optional<LevelConfig> levelConfig;

    // `idx` is the cell's place on its page (0-5).
    void Init(std::optional<LevelConfig> config, int idx);
    void Refresh();
    bool IsLocked() const;
    void LevelClicked();

    // The preview built by Refresh, or null (locked, hidden, or no such level template).
    engine::Node* preview() const { return preview_; }

private:
    void BuildPreview();

    int idx_ = 0;
    engine::Node* preview_ = nullptr;
};

}  // namespace vorbel
