/*
 * Registers the reward, diamond, fail and revive components so that templates can name them. Each
 * type gets a chain of fields to fill and handlers to call. RegisterProgressionDialogs runs this
 * between its own types and the economy screens.
 */
#include "game/screens/RegisterRewardDialogs.h"

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Template.h"
#include "game/screens/DiamondsComponent.h"
#include "game/screens/FailComponent.h"
#include "game/screens/GetItem3DComponent.h"
#include "game/screens/GetItemComponent.h"
#include "game/screens/LackDiamondsComponent.h"
#include "game/screens/ReviveComponent.h"

namespace vorbel {

void RegisterRewardDialogs() {
    auto& r = engine::ComponentRegistry::Get();
    // This dialog offers three ways on: OkClicked, CloseClicked and OnWatchAdsClicked. The 3D
    // variant below has only the first, so a template built for this one cannot simply change its
    // component name.
    r.Register<GetItemComponent>("GetItemComponent")
        .Field("itemCount", &GetItemComponent::itemCount)
        .Field("itemImage", &GetItemComponent::itemImage)
        .Field("buttonText", &GetItemComponent::buttonText)
        .Handler("OkClicked", &GetItemComponent::OkClicked)
        .Handler("CloseClicked", &GetItemComponent::CloseClicked)
        .Handler("OnWatchAdsClicked", &GetItemComponent::OnWatchAdsClicked);
    r.Register<GetItem3DComponent>("GetItem3DComponent")
        .Field("itemCount", &GetItem3DComponent::itemCount)
        .Field("itemImage", &GetItem3DComponent::itemImage)
        .Handler("OkClicked", &GetItem3DComponent::OkClicked);
    // The label is "diamondText" here and "lblDiamond" on DiamondsComponent, though both dialogs'
    // templates deal with diamonds.
    r.Register<LackDiamondsComponent>("LackDiamondsComponent")
        .Field("diamondText", &LackDiamondsComponent::diamondText)
        .Handler("OkClicked", &LackDiamondsComponent::OkClicked)
        .Handler("CloseClicked", &LackDiamondsComponent::CloseClicked);
    r.Register<DiamondsComponent>("DiamondsComponent")
        .Field("lblDiamond", &DiamondsComponent::lblDiamond)
        .Handler("OnDiamondsClicked", &DiamondsComponent::OnDiamondsClicked);
    // This is not VorbelFailComponent, which RegisterProgressionDialogs registers under its own
    // name with other handlers. The two can be registered side by side because their keys differ.
    r.Register<FailComponent>("FailComponent")
        .Handler("RestartClicked", &FailComponent::RestartClicked)
        .Handler("HomeClicked", &FailComponent::HomeClicked);
    // The countdown has two separate parts to fill, countDownText and progress.
    r.Register<ReviveComponent>("ReviveComponent")
        .Field("countDownText", &ReviveComponent::countDownText)
        .Field("progress", &ReviveComponent::progress)
        .Handler("ContinueClicked", &ReviveComponent::ContinueClicked)
        .Handler("CloseClicked", &ReviveComponent::CloseClicked);
}

}  // namespace vorbel
