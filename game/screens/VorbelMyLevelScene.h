#pragma once
// My levels "Vorbel_MyLevelScene": the levels the player uploaded, with their review
// state; remove, and edit a rejected one. The cached list shows at once, then the level
// service is asked again.
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/ServerLevelConfig.h"
#include "game/online/LevelMan.h"

namespace engine {
class Node;
class ScrollList;
}  // namespace engine

namespace vorbel {

class VorbelMyLevelScene : public engine::Component {
public:
    static VorbelMyLevelScene* Instance;

    engine::ScrollList* mLoopGridView = nullptr;
    engine::Node* ndNoLevel = nullptr;
    engine::Node* ndLoading = nullptr;
    engine::Node* ndSideCreate = nullptr;
    engine::Node* ndLeftTopUI = nullptr;
    std::vector<ServerLevelConfig> levelConfigs;
    bool inited = false;

    void BackClicked();
    void CreateLevelClicked();
    // Asks the level service for the player's levels again (also after a removal).
    void ForceRefreshLevels();

    void Start() override;
    void OnDestroy() override;

private:
    void RefreshGridView(const LevelMan::LevelList& list);
    bool GridShown() const;
};

// The create-level button of both screens: a rewarded video "create_level", then the
// editor; without a watched video the player stays.
void CreateLevelForVideo();

}  // namespace vorbel
