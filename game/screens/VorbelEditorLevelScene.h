#pragma once
// The challenge lobby "Vorbel_EditorLevelScene": one tab per server list, a recycling
// grid of the list's levels, refresh, create a level and the player's own levels. Lists
// come from LevelMan's cache and are refreshed from the level service as each tab asks.
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/ServerLevelConfig.h"
#include "game/online/LevelMan.h"

namespace engine {
class Node;
class ScrollList;
class Toggle;
}  // namespace engine

namespace vorbel {

class VorbelEditorLevelScene : public engine::Component {
public:
    engine::ScrollList* mLoopGridView = nullptr;
    engine::Node* ndLoading = nullptr;
    engine::Node* ndNoNetwork = nullptr;
    engine::Node* ndNoLevels = nullptr;
    engine::Node* ndLeftTopUI = nullptr;
    engine::Node* ndRightTopUI = nullptr;
    // The tabs' parent: its children carrying a Toggle and a LevelTypeComponent are
    // the tabs, in layout order.
    engine::Node* ndTabs = nullptr;
    std::vector<engine::Toggle*> toggles;
    std::vector<ServerLevelConfig> levelConfigs;
    bool inited = false;
    LevelType currentLevelType = LevelType::Recommend;
    bool fforceRefresh = false;
    bool stayed = false;

    void OnToggleValueChanged(engine::Toggle* toggle);
    void RefreshClicked();
    void CreateLevelClicked();
    void MyLevelClicked();
    void BackClicked();

    void LoadDataAndRefreshList(LevelType type, bool forceRefresh, bool showCacheData);

    void Start() override;
    void OnDestroy() override;

private:
    void RefreshGridView(LevelType type, const LevelMan::LevelList& list);
    bool GridShown() const;
    void ShowGrid(bool on);
};

}  // namespace vorbel
