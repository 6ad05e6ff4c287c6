/*
 * Registers the play loop's dialogs for templates and pulls in the reward and economy
 * registrations, so that one call covers all three groups. RegisterTypes handles the four types
 * that belong to this file. One of them, ItemCount, needs a conversion from JSON, which
 * ReadItemType does; the others bind names directly to members and methods.
 */
#include "game/screens/RegisterProgressionDialogs.h"

#include "engine/render/Text.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "game/screens/ItemCount.h"
#include "game/screens/PauseComponent.h"
#include "game/screens/RegisterEconomyScreens.h"
#include "game/screens/RegisterRewardDialogs.h"
#include "game/screens/VorbelFailComponent.h"
#include "game/screens/VorbelItemComponent.h"

namespace vorbel {

namespace {
// An item kind by member name ("MAGNET") or by value (19).
bool ReadItemType(ItemType& out, const engine::Json& j) {
    // Integers are tried first: 19 is cast straight to the item type with value 19, with no name
    // lookup. A value written as 19.0 is a float in JSON, is not a string either, and so is
    // refused below.
    if (j.is_number_integer()) {
        out = static_cast<ItemType>(j.get<int>());
        return true;
    }
    if (!j.is_string()) return false;
    // An unknown name gives an empty result and the function returns false. In each failing case
    // out is left untouched, so the component keeps the type it had.
    auto t = ItemTypeFromName(j.get<std::string>());
    if (!t) return false;
    out = *t;
    return true;
}

void RegisterTypes() {
    auto& r = engine::ComponentRegistry::Get();
    // itemType goes through Custom because the template may give it as a name or a number. The
    // reader's result is passed back, so the caller can tell a bad value from a good one.
    r.Register<ItemCount>("ItemCount")
        .Custom("itemType", [](ItemCount& c, const engine::Json& j,
                               engine::TemplateContext&) { return ReadItemType(c.type, j); })
        .Field("ndAdd", &ItemCount::ndAdd)
        .Field("ndCount", &ItemCount::ndCount)
        .Field("lblCount", &ItemCount::lblCount)
        .Handler("OnUseItemClicked", &ItemCount::OnUseItemClicked);

    // resumeAction and restartAction are left out on purpose: they are functions that the opener
    // passes to CreateAndPop, and a template cannot hold code.
    r.Register<PauseComponent>("PauseComponent")
        .Field("btnResume", &PauseComponent::btnResume)
        .Field("btnRestart", &PauseComponent::btnRestart)
        .Handler("ResumeClicked", &PauseComponent::ResumeClicked)
        .Handler("RestartClicked", &PauseComponent::RestartClicked)
        .Handler("HomeClicked", &PauseComponent::HomeClicked);

    using F = VorbelFailComponent;
    // There are two ways to skip, each with its own node and its own handler: OnSkipClicked and
    // OnSkipDiamondsClicked.
    r.Register<F>("VorbelFailComponent")
        .Field("ndSkipWatchAds", &F::ndSkipWatchAds)
        .Field("ndSkipDiamonds", &F::ndSkipDiamonds)
        .Field("lblSkipDiamonds", &F::lblSkipDiamonds)
        .Handler("OnSkipClicked", &F::OnSkipClicked)
        .Handler("OnSkipDiamondsClicked", &F::OnSkipDiamondsClicked)
        .Handler("OnHintClicked", &F::OnHintClicked)
        .Handler("OnRestartClicked", &F::OnRestartClicked)
        .Handler("OnCloseClicked", &F::OnCloseClicked);

    using I = VorbelItemComponent;
    r.Register<I>("VorbelItemComponent")
        .Field("ndWatchAds", &I::ndWatchAds)
        .Field("ndNormal", &I::ndNormal)
        .Handler("OnUseClicked", &I::OnUseClicked)
        .Handler("CloseClicked", &I::CloseClicked);
}
}  // namespace

// The win dialog's type is registered by RegisterEconomyScreens, so dropping that call would lose
// more than the store and the boxes.
void RegisterProgressionDialogs() {
    RegisterTypes();
    RegisterRewardDialogs();
    RegisterEconomyScreens();
}

}  // namespace vorbel
