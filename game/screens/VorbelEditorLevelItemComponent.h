#pragma once
// One player-made level in the lobby's or my levels' grid: its id, author, likes and
// counts, a thumbnail built from its content, and its marks (played in the lobby; in
// review, rejected or approved in my levels, with remove, and edit for a rejected one).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/ServerLevelConfig.h"

namespace engine {
class Node;
class ScrollList;
class Text;
}  // namespace engine

namespace vorbel {

class VorbelEditorLevelItemComponent : public engine::Component {
public:
    static inline const char* const kRemoveQuestion = "Are you sure you want to remove the level?";
    static inline const char* const kDeleteSuccess = "Delete Success!";

    engine::Text* lblLevelId = nullptr;
    engine::Text* lblName = nullptr;
    engine::Text* lblLike = nullptr;
    engine::Text* lblChallengeCount = nullptr;
    engine::Text* lblWinCount = nullptr;
    engine::Node* ndRemove = nullptr;
    engine::Node* ndPlayed = nullptr;
    engine::Node* ndInReview = nullptr;
    engine::Node* ndRejected = nullptr;
    engine::Node* ndApproved = nullptr;
    engine::Node* ndEdit = nullptr;
    engine::Node* ndLevel = nullptr;  // holds the thumbnail
    std::optional<ServerLevelConfig> levelConfig;
    int32_t itemIdx = 0;
    LevelType levelType = LevelType::Recommend;

    void Init(std::optional<ServerLevelConfig> config, int32_t idx, LevelType type);

    void LevelClicked();
    void EditClicked();
    void RemoveClicked();

private:
    void Refresh();
    void BuildThumbnail();

    std::string shownContent_;  // the content the thumbnail was built from
};

// Shows `levels` (kept by the caller: items read it as they scroll into view) in a
// recycling grid of level items of the list `type` names; the grid is bound to the items
// the first time (`bound`), later calls scroll it back to the top.
void FillLevelGrid(engine::ScrollList& grid, const std::vector<ServerLevelConfig>& levels,
                   std::function<LevelType()> type, bool& bound);

}  // namespace vorbel
