/*
 * Makes the level-select scene, its pages and its level items known to the template loader by
 * name. The three types form a nesting: the scene has the page view and page content, a page has
 * an item prefab and a container, and an item has its lock, label and click.
 */
#include "game/screens/RegisterLevelSelect.h"

#include "engine/render/Text.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "game/screens/VorbelLevelItemComponent.h"
#include "game/screens/VorbelLevelPageComponent.h"
#include "game/screens/VorbelLevelScene.h"

namespace vorbel {

// Must run before the scene's template is loaded, since that template finds its components through
// these names.
void RegisterLevelSelectComponents() {
    auto& r = engine::ComponentRegistry::Get();

    using S = VorbelLevelScene;
    // The component name has no underscore, while the scene that PauseComponent loads is
    // "Vorbel_LevelScene"; the two strings are not interchangeable.
    r.Register<S>("VorbelLevelScene")
        .Field("PageSkinCount", &S::PageSkinCount)
        .Field("pageView", &S::pageView)
        .Field("levelPageContent", &S::levelPageContent)
        .Field("leftButton", &S::leftButton)
        .Field("rightButton", &S::rightButton)
        .Field("ndLeftTopUI", &S::ndLeftTopUI)
        .Field("ndRightTopUI", &S::ndRightTopUI)
        .Field("ndPageDots", &S::ndPageDots)
        .Handler("LeftClicked", &S::LeftClicked)
        .Handler("RightClicked", &S::RightClicked)
        .Handler("BackClicked", &S::BackClicked);

    using P = VorbelLevelPageComponent;
    // COL_COUNT and ROW_COUNT are members filled from the template, not compile-time constants,
    // despite their spelling.
    r.Register<P>("VorbelLevelPageComponent")
        .Field("COL_COUNT", &P::COL_COUNT)
        .Field("ROW_COUNT", &P::ROW_COUNT)
        .Field("levelItemPrefab", &P::levelItemPrefab)
        .Field("levelContainer", &P::levelContainer);

    using I = VorbelLevelItemComponent;
    r.Register<I>("VorbelLevelItemComponent")
        .Field("spLock", &I::spLock)
        .Field("ndLevel", &I::ndLevel)
        .Field("lblLevel", &I::lblLevel)
        .Handler("LevelClicked", &I::LevelClicked);
}

}  // namespace vorbel
