/*
 * Ties the names written in node templates to C++ types, members and methods, for the screens
 * where the player wins, buys or is given things. Each chain starts with a type's template name,
 * then lists the fields a template may fill and the handlers it may bind. Nothing is created here:
 * the function only writes to the engine's shared registry, so it has to run before a template
 * that names one of these types is built. The strings are the contract with the templates, so
 * renaming a member is harmless while its string stays, but changing a string means changing the
 * templates that use it.
 */
#include "game/screens/RegisterEconomyScreens.h"

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "game/screens/BoxComponent.h"
#include "game/screens/BoxItemComponent.h"
#include "game/screens/LuckySpinComponent.h"
#include "game/screens/VorbelDailyBonusComponent.h"
#include "game/screens/VorbelFreeSkinComponent.h"
#include "game/screens/VorbelMultiAnim.h"
#include "game/screens/VorbelSkinPages.h"
#include "game/screens/VorbelStoreComponent.h"
#include "game/screens/VorbelSuccessComponent.h"

namespace vorbel {

void RegisterEconomyScreens() {
    // Taken by reference, since the chains below must write into the engine's own registry and not
    // into a copy.
    auto& r = engine::ComponentRegistry::Get();

    using S = VorbelSuccessComponent;
    // The win dialog has separate handlers for going on, for claiming by video and for going on
    // without the claim, so a template must bind each button to the right one. Mind the spelling:
    // the field is ndUnlike, but the handler is UnLikeClicked with a capital L.
    r.Register<S>("VorbelSuccessComponent")
        .Field("multiAnim", &S::multiAnim)
        .Field("lblWatchAdsDiamondsText", &S::lblWatchAdsDiamondsText)
        .Field("endEffect", &S::endEffect)
        .Field("lblReward", &S::lblReward)
        .Field("ndNormal", &S::ndNormal)
        .Field("ndReplay", &S::ndReplay)
        .Field("ndChallenge", &S::ndChallenge)
        .Field("ndLike", &S::ndLike)
        .Field("ndUnlike", &S::ndUnlike)
        .Handler("OnNextClicked", &S::OnNextClicked)
        .Handler("WatchAdsClaimClicked", &S::WatchAdsClaimClicked)
        .Handler("OnNextWithoutClaimClicked", &S::OnNextWithoutClaimClicked)
        .Handler("LikeClicked", &S::LikeClicked)
        .Handler("UnLikeClicked", &S::UnLikeClicked)
        .Handler("LobbyClicked", &S::LobbyClicked)
        .Handler("OnCloseClicked", &S::OnCloseClicked);
    // The indicator's speed and its left and right hint positions are fields, so they can be tuned
    // in the template without a rebuild. It has no handlers, so a template cannot bind a button to
    // it.
    r.Register<VorbelMultiAnim>("VorbelMultiAnim")
        .Field("moveSpeed", &VorbelMultiAnim::moveSpeed)
        .Field("indicator", &VorbelMultiAnim::indicator)
        .Field("rightHintPosX", &VorbelMultiAnim::rightHintPosX)
        .Field("leftHintPosX", &VorbelMultiAnim::leftHintPosX);
    // Only the label comes from the template. The multiplier, the range and the end callback are
    // passed to InitWith for each opening, and there is no handler because the spin ends by
    // itself.
    r.Register<LuckySpinComponent>("LuckySpinComponent").Field("lblMulti", &LuckySpinComponent::lblMulti);

    using B = BoxComponent;
    r.Register<B>("BoxComponent")
        .Field("ndContainer", &B::ndContainer)
        .Field("ndWatchAds", &B::ndWatchAds)
        .Field("spTopReward", &B::spTopReward)
        .Field("ndAllCompleted", &B::ndAllCompleted)
        .Field("ndClose", &B::ndClose)
        .Field("endEffect", &B::endEffect)
        .Field("ndOpenBoxTips", &B::ndOpenBoxTips)
        .Field("ndKeys", &B::ndKeys)
        .Handler("WatchAdsClicked", &B::WatchAdsClicked)
        .Handler("CloseClicked", &B::CloseClicked)
        .Handler("AllCompletedClicked", &B::AllCompletedClicked);
    // Each box is a component of its own, so its tap goes to that item's BoxClicked and not to a
    // handler of the dialog.
    r.Register<BoxItemComponent>("BoxItemComponent")
        .Field("ndItem", &BoxItemComponent::ndItem)
        .Field("ndBox", &BoxItemComponent::ndBox)
        .Field("sprItem", &BoxItemComponent::sprItem)
        .Field("lbCount", &BoxItemComponent::lbCount)
        .Handler("BoxClicked", &BoxItemComponent::BoxClicked);

    using D = VorbelDailyBonusComponent;
    // The dialog takes the item's prefab as a field next to the container, and the claim handler
    // is here, not on the items.
    r.Register<D>("VorbelDailyBonusComponent")
        .Field("dailyBonusPrefab", &D::dailyBonusPrefab)
        .Field("lblTime", &D::lblTime)
        .Field("ndContainer", &D::ndContainer)
        .Field("spItem", &D::spItem)
        .Field("spClaimed", &D::spClaimed)
        .Handler("OnClaimNextDay", &D::OnClaimNextDay)
        .Handler("CloseClicked", &D::CloseClicked);
    using DI = VorbelDailyBonusItemComponent;
    // spItem and spClaimed are also field names of the dialog above. They do not clash, because a
    // field belongs to the type whose chain it stands in. An item registers no handler, so it only
    // displays its day.
    r.Register<DI>("VorbelDailyBonusItemComponent")
        .Field("ndDiamonds", &DI::ndDiamonds)
        .Field("spDiamond", &DI::spDiamond)
        .Field("lblDiamond", &DI::lblDiamond)
        .Field("ndItem", &DI::ndItem)
        .Field("spItem", &DI::spItem)
        .Field("spClaimed", &DI::spClaimed)
        .Field("lblDay", &DI::lblDay);

    using F = VorbelFreeSkinComponent;
    r.Register<F>("VorbelFreeSkinComponent")
        .Field("skinImage", &F::skinImage)
        .Handler("OnClaimClicked", &F::OnClaimClicked)
        .Handler("CloseClicked", &F::CloseClicked);

    using T = VorbelStoreComponent;
    // The page content, page view and dots come in three sets: one without a prefix, one starting
    // with egg and one with wall. Each tab also has an On button, an Off button and a view.
    // Reminders exist for balloon and egg skins only, so a wall reminder would need a new member
    // as well as a line here. One pair of left and right handlers is registered for the whole
    // store, not one pair per tab.
    r.Register<T>("VorbelStoreComponent")
        .Field("lbGetSkinDiamonds", &T::lbGetSkinDiamonds)
        .Field("lbFreeDiamonds", &T::lbFreeDiamonds)
        .Field("btnRandomUnlock", &T::btnRandomUnlock)
        .Field("ndRandomUnlock", &T::ndRandomUnlock)
        .Field("ndFreeDiamonds", &T::ndFreeDiamonds)
        .Field("ndRandomUnlockNormal", &T::ndRandomUnlockNormal)
        .Field("ndRandomUnlockAllUnlocked", &T::ndRandomUnlockAllUnlocked)
        .Field("skinPageContent", &T::skinPageContent)
        .Field("pageView", &T::pageView)
        .Field("skinDots", &T::skinDots)
        .Field("eggSkinPageContent", &T::eggSkinPageContent)
        .Field("eggPageView", &T::eggPageView)
        .Field("eggDots", &T::eggDots)
        .Field("balloonSkinReminder", &T::balloonSkinReminder)
        .Field("eggSkinReminder", &T::eggSkinReminder)
        .Field("wallSkinPageContent", &T::wallSkinPageContent)
        .Field("wallPageView", &T::wallPageView)
        .Field("wallDots", &T::wallDots)
        .Field("btnBirdOn", &T::btnBirdOn)
        .Field("btnBirdOff", &T::btnBirdOff)
        .Field("btnEggOn", &T::btnEggOn)
        .Field("btnEggOff", &T::btnEggOff)
        .Field("btnWallOn", &T::btnWallOn)
        .Field("btnWallOff", &T::btnWallOff)
        .Field("btnBack", &T::btnBack)
        .Field("birdView", &T::birdView)
        .Field("eggView", &T::eggView)
        .Field("wallView", &T::wallView)
        .Field("leftButton", &T::leftButton)
        .Field("rightButton", &T::rightButton)
        .Field("ndBottom", &T::ndBottom)
        .Handler("BirdTabClicked", &T::BirdTabClicked)
        .Handler("EggTabClicked", &T::EggTabClicked)
        .Handler("WallTabClicked", &T::WallTabClicked)
        .Handler("LeftClicked", &T::LeftClicked)
        .Handler("RightClicked", &T::RightClicked)
        .Handler("DiamondGetSkinClicked", &T::DiamondGetSkinClicked)
        .Handler("WatchAdsGetDiamondsClicked", &T::WatchAdsGetDiamondsClicked)
        .Handler("CloseClicked", &T::CloseClicked);
    // A page is given one cell template and the container for its cells.
    r.Register<VorbelSkinPageComponent>("VorbelSkinPageComponent")
        .Field("cellTemplate", &VorbelSkinPageComponent::cellTemplate)
        .Field("cellContainer", &VorbelSkinPageComponent::cellContainer);
    r.Register<VorbelSkinItemComponent>("VorbelSkinItemComponent")
        .Field("spSelect", &VorbelSkinItemComponent::spSelect)
        .Field("spSkin", &VorbelSkinItemComponent::spSkin)
        .Field("spLock", &VorbelSkinItemComponent::spLock)
        .Handler("SkinClicked", &VorbelSkinItemComponent::SkinClicked);
    // The same two field names as the other skin page, but a separate type, so a template must
    // name the page type it means.
    r.Register<VorbelBalloonSkinPageComponent>("VorbelBalloonSkinPageComponent")
        .Field("cellTemplate", &VorbelBalloonSkinPageComponent::cellTemplate)
        .Field("cellContainer", &VorbelBalloonSkinPageComponent::cellContainer);
    // Unlike the plain skin item, this one has separate nodes for use and using, and its handler
    // is UseClicked, not SkinClicked. A template copied from the other item must change that
    // binding.
    r.Register<VorbelBalloonSkinItemComponent>("VorbelBalloonSkinItemComponent")
        .Field("spSelect", &VorbelBalloonSkinItemComponent::spSelect)
        .Field("spSkin", &VorbelBalloonSkinItemComponent::spSkin)
        .Field("ndUse", &VorbelBalloonSkinItemComponent::ndUse)
        .Field("ndUsing", &VorbelBalloonSkinItemComponent::ndUsing)
        .Field("spLock", &VorbelBalloonSkinItemComponent::spLock)
        .Handler("UseClicked", &VorbelBalloonSkinItemComponent::UseClicked);
}

}  // namespace vorbel
