/*
 * Registers the moderation scenes, the item type for the review list and the service debugging
 * dialog under the names their templates use. RegisterScreens calls it last, and it only adds
 * entries to the shared registry.
 */
#include "game/screens/RegisterReviewScreens.h"

#include "engine/render/Text.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/ScrollList.h"
#include "game/screens/ApiDebugComponent.h"
#include "game/screens/ReviewGameScene.h"
#include "game/screens/ReviewScene.h"
#include "game/screens/ReviewToolsScene.h"

namespace vorbel {

void RegisterReviewScreens() {
    auto& r = engine::ComponentRegistry::Get();

    using L = ReviewScene;
    // Loading, no network and no key are separate nodes beside the list itself, so the template
    // has to provide each of them.
    r.Register<L>("ReviewScene")
        .Field("mLoopGridView", &L::mLoopGridView)
        .Field("ndNoNetwork", &L::ndNoNetwork)
        .Field("ndLoading", &L::ndLoading)
        .Field("ndReviewLevels", &L::ndReviewLevels)
        .Field("ndNoKey", &L::ndNoKey)
        .Field("lblCount", &L::lblCount)
        .Handler("RefreshClicked", &L::RefreshClicked);

    using I = ReviewItemComponent;
    r.Register<I>("ReviewItemComponent")
        .Field("lblLevelId", &I::lblLevelId)
        .Field("lblName", &I::lblName)
        .Field("ndLevel", &I::ndLevel)
        .Handler("LevelClicked", &I::LevelClicked);

    using G = ReviewGameScene;
    // ReviewGameScene checks its nodes and labels before using them, so a template may leave out a
    // label such as lblState. Without ndLevel or ndGameView, though, its Play returns at once and
    // no level appears. Note the spelling "ndAimview", with a small v, unlike "ndDotView".
    r.Register<G>("ReviewGameScene")
        .Field("ndLevel", &G::ndLevel)
        .Field("ndGameView", &G::ndGameView)
        .Field("ndDotView", &G::ndDotView)
        .Field("ndAimview", &G::ndAimview)
        .Field("ndTrail", &G::ndTrail)
        .Field("ndPlayer", &G::ndPlayer)
        .Field("ndSuccessEffect", &G::ndSuccessEffect)
        .Field("lblLevelId", &G::lblLevelId)
        .Field("lblName", &G::lblName)
        .Field("lblState", &G::lblState)
        .Handler("OnDeleteClicked", &G::OnDeleteClicked)
        .Handler("OnApprovedClicked", &G::OnApprovedClicked)
        .Handler("OnRecommendClicked", &G::OnRecommendClicked)
        .Handler("OnNextClicked", &G::OnNextClicked)
        .Handler("OnHomeClicked", &G::OnHomeClicked);

    using T = ReviewToolsScene;
    // The three handlers share one status label, and the missing-key node has the same name as in
    // ReviewScene but is bound to this class.
    r.Register<T>("ReviewToolsScene")
        .Field("ndNoKey", &T::ndNoKey)
        .Field("lblStatus", &T::lblStatus)
        .Handler("OnFixWinRate", &T::OnFixWinRate)
        .Handler("OnFixLikeRate", &T::OnFixLikeRate)
        .Handler("OnCancelRecommend", &T::OnCancelRecommend);

    using D = ApiDebugComponent;
    // Has no fields, so the template supplies only the buttons and the handler names they call.
    r.Register<D>("ApiDebugComponent")
        .Handler("OnLoginClicked", &D::OnLoginClicked)
        .Handler("OnUploadClicked", &D::OnUploadClicked)
        .Handler("OnFetchClicked", &D::OnFetchClicked)
        .Handler("OnCloseClicked", &D::OnCloseClicked);
}

}  // namespace vorbel
