#pragma once
// The moderators' list "ReviewScene": the levels awaiting review as a grid of thumbnails;
// tapping one plays it in "ReviewGameScene". Reached only by starting the program here.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/core/ServerLevelConfig.h"

namespace engine {
class ScrollList;
class Text;
}  // namespace engine

namespace vorbel {

class ReviewScene : public engine::Component {
public:
    static constexpr const char* kReviewPlayScene = "ReviewGameScene";

    engine::ScrollList* mLoopGridView = nullptr;
    engine::Node* ndNoNetwork = nullptr;
    engine::Node* ndLoading = nullptr;
    engine::Node* ndReviewLevels = nullptr;  // nothing awaits review
    engine::Node* ndNoKey = nullptr;         // no moderator key: nothing is asked
    engine::Text* lblCount = nullptr;        // how many levels wait (optional)
    std::vector<ServerLevelConfig> levelConfigs;

    void RefreshClicked();
    void LoadLevels();

    void Start() override;
    void OnDestroy() override;

private:
    void ShowLevels(const std::vector<ServerLevelConfig>& levels);
    void BindItem(engine::Node* item, int index);
    bool inited_ = false;
};

// One entry of the review grid (template "ReviewItem"): author, id and thumbnail.
class ReviewItemComponent : public engine::Component {
public:
    engine::Text* lblLevelId = nullptr;
    engine::Text* lblName = nullptr;
    engine::Node* ndLevel = nullptr;
    ServerLevelConfig levelConfig;
    int itemIdx = 0;

    void Init(const ServerLevelConfig& config, int idx);
    void LevelClicked();
};

}  // namespace vorbel
