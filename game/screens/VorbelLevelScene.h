#pragma once
// The level-select scene "Vorbel_LevelScene": every built-in level as a still preview,
// six to a page, on horizontally paged screens. Only the page shown and its neighbours
// are filled, each the first time it becomes current or adjacent.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class Node;
class PageView;
}  // namespace engine

namespace vorbel {

class VorbelLevelPageComponent;

class VorbelLevelScene : public engine::Component {
public:
    static inline const char* const PAGE_PREFAB = "Prefabs/LevelPageView";

    int32_t PageSkinCount = 6;
    engine::PageView* pageView = nullptr;
    engine::Node* levelPageContent = nullptr;
    engine::Button* leftButton = nullptr;
    engine::Button* rightButton = nullptr;
    engine::Node* ndLeftTopUI = nullptr;
    engine::Node* ndRightTopUI = nullptr;
    int32_t currentPageIndex = 0;
    engine::Node* currentPageView = nullptr;
    std::vector<engine::Node*> levelPageViews;
    // Page indicator: one dot per page is made under it (optional).
    engine::Node* ndPageDots = nullptr;

    void OnPageChanged(int index);
    void LeftClicked();
    void RightClicked();
    void BackClicked();

    int pageCount() const { return static_cast<int>(levelPageViews.size()); }
    VorbelLevelPageComponent* page(int index) const;

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void BuildPages();
    void BuildPageDots();
    void RefreshArrows();
    void Turn(int delta);

    std::vector<engine::Node*> pageDots_;
    bool turning_ = false;  // an arrow asked for a page and the view has not settled yet
};

}  // namespace vorbel
