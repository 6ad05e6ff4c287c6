/*
 * Registers the settings, rating, help and debug dialogs and the back and home buttons, then the
 * online and review screens. The types of this file sit in the private RegisterTypes, so
 * RegisterScreens is the single way in and one call covers all three groups.
 */
#include "game/screens/RegisterScreens.h"

#include "engine/render/Text.h"
#include "engine/render/Trail.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "game/screens/BackComponent.h"
#include "game/screens/HelpComponent.h"
#include "game/screens/RegisterOnlineScreens.h"
#include "game/screens/RegisterReviewScreens.h"
#include "game/screens/SettingComponent.h"
#include "game/screens/VorbelDebugComponent.h"
#include "game/screens/VorbelRateComponent.h"

namespace vorbel {

namespace {

void RegisterTypes() {
    auto& r = engine::ComponentRegistry::Get();

    using S = SettingComponent;
    // Audio, vibration, music and day each have an On node and an Off node but share one click
    // handler, so the method has to work out which way to switch. Binding an account has three
    // nodes: ndBindFB, ndBindedFB and ndBindUnavailable. Odd spellings such as "ndBindedFB" are
    // part of the names that templates use and must stay in step with them.
    r.Register<S>("SettingComponent")
        .Field("ndAudioOn", &S::ndAudioOn)
        .Field("ndAudioOff", &S::ndAudioOff)
        .Field("ndVibrateOn", &S::ndVibrateOn)
        .Field("ndVibrateOff", &S::ndVibrateOff)
        .Field("ndMusicOn", &S::ndMusicOn)
        .Field("ndMusicOff", &S::ndMusicOff)
        .Field("ndDayOn", &S::ndDayOn)
        .Field("ndDayOff", &S::ndDayOff)
        .Field("lblVersion", &S::lblVersion)
        .Field("ndBindFB", &S::ndBindFB)
        .Field("ndBindedFB", &S::ndBindedFB)
        .Field("lblName", &S::lblName)
        .Field("lblUid", &S::lblUid)
        .Field("btnBind", &S::btnBind)
        .Field("ndBindUnavailable", &S::ndBindUnavailable)
        .Handler("OnAudioClicked", &S::OnAudioClicked)
        .Handler("OnMusicClicked", &S::OnMusicClicked)
        .Handler("OnVibrateClicked", &S::OnVibrateClicked)
        .Handler("OnDayClicked", &S::OnDayClicked)
        .Handler("OnBindClicked", &S::OnBindClicked)
        .Handler("OnContactClicked", &S::OnContactClicked)
        .Handler("OnCloseClicked", &S::OnCloseClicked);

    r.Register<VorbelRateComponent>("VorbelRateComponent")
        .Handler("OnRateClicked", &VorbelRateComponent::OnRateClicked)
        .Handler("OnCloseClicked", &VorbelRateComponent::OnCloseClicked);

    using H = HelpComponent;
    // The four corner nodes are separate fields, so a template has to link each of them by its own
    // name.
    r.Register<H>("HelpComponent")
        .Field("ndControl", &H::ndControl)
        .Field("ndLeftUp", &H::ndLeftUp)
        .Field("ndLeftDown", &H::ndLeftDown)
        .Field("ndRightUp", &H::ndRightUp)
        .Field("ndRightDown", &H::ndRightDown)
        .Field("lblTips", &H::lblTips)
        .Field("redTail", &H::redTail)
        .Field("blueTail", &H::blueTail)
        .Handler("OnCloseClicked", &H::OnCloseClicked);

    using D = VorbelDebugComponent;
    // Adding and decreasing are handlers apart from OnConfirmClicked, which gives the template a
    // distinct button for each step.
    r.Register<D>("VorbelDebugComponent")
        .Field("lblLevel", &D::lblLevel)
        .Handler("OnAddClicked", &D::OnAddClicked)
        .Handler("OnDecreaseClicked", &D::OnDecreaseClicked)
        .Handler("OnConfirmClicked", &D::OnConfirmClicked)
        .Handler("OnCloseClicked", &D::OnCloseClicked);

    // BackComponent and HomeComponent have one handler each and no fields, so they can be put on a
    // button without any further set-up in the template.
    r.Register<BackComponent>("BackComponent").Handler("OnBackClicked", &BackComponent::OnBackClicked);
    r.Register<HomeComponent>("HomeComponent").Handler("OnHomeClicked", &HomeComponent::OnHomeClicked);
}

}  // namespace

// Does not include the play loop's dialogs: those come from RegisterProgressionDialogs, which has
// to be called as well.
void RegisterScreens() {
    RegisterTypes();
    RegisterOnlineScreens();
    RegisterReviewScreens();
}

}  // namespace vorbel
