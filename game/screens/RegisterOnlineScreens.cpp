/*
 * Makes the player-made level screens and the sign-in dialog available to node templates by name.
 * Each chain links a type's template name to the members a template fills and the methods it
 * binds. It only fills the registry, so it must run before those templates are built.
 */
#include "game/screens/RegisterOnlineScreens.h"

#include "engine/render/Text.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "game/screens/FBLoginComponent.h"
#include "game/screens/LevelTypeComponent.h"
#include "game/screens/VorbelEditorLevelItemComponent.h"
#include "game/screens/VorbelEditorLevelScene.h"
#include "game/screens/VorbelMyLevelScene.h"

namespace vorbel {

void RegisterOnlineScreens() {
    auto& r = engine::ComponentRegistry::Get();

    // Here the template string differs from the member: a template writes levelType to set type.
    // The member starts as LevelType::Recommend.
    r.Register<LevelTypeComponent>("LevelTypeComponent")
        .Field("levelType", &LevelTypeComponent::type)  // "type" names the component in a template
        .Field("lblText", &LevelTypeComponent::lblText);

    using L = VorbelEditorLevelScene;
    // ndTabs is the only entry for the tabs; no tab handler is registered in this chain.
    r.Register<L>("VorbelEditorLevelScene")
        .Field("mLoopGridView", &L::mLoopGridView)
        .Field("ndLoading", &L::ndLoading)
        .Field("ndNoNetwork", &L::ndNoNetwork)
        .Field("ndNoLevels", &L::ndNoLevels)
        .Field("ndLeftTopUI", &L::ndLeftTopUI)
        .Field("ndRightTopUI", &L::ndRightTopUI)
        .Field("ndTabs", &L::ndTabs)
        .Handler("RefreshClicked", &L::RefreshClicked)
        .Handler("CreateLevelClicked", &L::CreateLevelClicked)
        .Handler("MyLevelClicked", &L::MyLevelClicked)
        .Handler("BackClicked", &L::BackClicked);

    using M = VorbelMyLevelScene;
    // The empty-list node is ndNoLevel here but ndNoLevels in the lobby, so the two templates
    // cannot share that name.
    r.Register<M>("VorbelMyLevelScene")
        .Field("mLoopGridView", &M::mLoopGridView)
        .Field("ndNoLevel", &M::ndNoLevel)
        .Field("ndLoading", &M::ndLoading)
        .Field("ndSideCreate", &M::ndSideCreate)
        .Field("ndLeftTopUI", &M::ndLeftTopUI)
        .Handler("BackClicked", &M::BackClicked)
        .Handler("CreateLevelClicked", &M::CreateLevelClicked);

    using I = VorbelEditorLevelItemComponent;
    // The review states, the played mark and the edit and remove nodes are separate fields, so one
    // item type can serve both grids.
    r.Register<I>("VorbelEditorLevelItemComponent")
        .Field("lblLevelId", &I::lblLevelId)
        .Field("lblName", &I::lblName)
        .Field("lblLike", &I::lblLike)
        .Field("lblChallengeCount", &I::lblChallengeCount)
        .Field("lblWinCount", &I::lblWinCount)
        .Field("ndRemove", &I::ndRemove)
        .Field("ndPlayed", &I::ndPlayed)
        .Field("ndInReview", &I::ndInReview)
        .Field("ndRejected", &I::ndRejected)
        .Field("ndApproved", &I::ndApproved)
        .Field("ndEdit", &I::ndEdit)
        .Field("ndLevel", &I::ndLevel)
        .Handler("LevelClicked", &I::LevelClicked)
        .Handler("EditClicked", &I::EditClicked)
        .Handler("RemoveClicked", &I::RemoveClicked);

    // btnLogin gives the dialog the button itself, while FBLoginClicked is the method a template
    // binds.
    r.Register<FBLoginComponent>("FBLoginComponent")
        .Field("btnLogin", &FBLoginComponent::btnLogin)
        .Field("lblLogin", &FBLoginComponent::lblLogin)
        .Field("lblInfo", &FBLoginComponent::lblInfo)
        .Handler("FBLoginClicked", &FBLoginComponent::FBLoginClicked)
        .Handler("CloseClicked", &FBLoginComponent::CloseClicked);
}

}  // namespace vorbel
