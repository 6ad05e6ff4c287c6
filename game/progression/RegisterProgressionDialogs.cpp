/*
 * Gives node templates the component types of the play loop's dialogs and answers the game's
 * requests to open them. The type table ties the names a template may use to C++ fields and
 * handlers, so a template can fill a dialog and wire its buttons. The hooks set afterwards create
 * those dialogs on demand. Win, fail and pause each fall back to calling the way on directly when
 * creation reports failure. The types are registered first because the dialogs are built from
 * templates that depend on them.
 */
#include "game/progression/RegisterProgressionDialogs.h"

#include "engine/render/Text.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/GameDialogs.h"
#include "game/progression/GameMan.h"
#include "game/progression/ItemCount.h"
#include "game/progression/PauseComponent.h"
#include "game/progression/VorbelFailComponent.h"
#include "game/progression/VorbelItemComponent.h"
#include "game/progression/VorbelSuccessComponent.h"

namespace vorbel {

namespace {
// An item kind by member name ("MAGNET") or by value (19).
bool ReadItemType(ItemType& out, const engine::Json& j) {
    // A number is cast straight to the kind, while a name goes through a lookup that can fail. On
    // false, out keeps its earlier value.
    if (j.is_number_integer()) {
        out = static_cast<ItemType>(j.get<int>());
        return true;
    }
    if (!j.is_string()) return false;
    auto t = ItemTypeFromName(j.get<std::string>());
    if (!t) return false;
    out = *t;
    return true;
}

// The quoted names are what templates are matched against, so renaming a C++ member is harmless
// here but changing a string breaks the templates that use it. The item kind needs a custom reader
// because it may arrive as text or as a number.
void RegisterTypes() {
    auto& r = engine::ComponentRegistry::Get();
    r.Register<ItemCount>("ItemCount")
        .Custom("itemType", [](ItemCount& c, const engine::Json& j,
                               engine::TemplateContext&) { return ReadItemType(c.type, j); })
        .Field("ndAdd", &ItemCount::ndAdd)
        .Field("ndCount", &ItemCount::ndCount)
        .Field("lblCount", &ItemCount::lblCount)
        .Handler("OnUseItemClicked", &ItemCount::OnUseItemClicked);

    r.Register<PauseComponent>("PauseComponent")
        .Field("btnResume", &PauseComponent::btnResume)
        .Field("btnRestart", &PauseComponent::btnRestart)
        .Handler("ResumeClicked", &PauseComponent::ResumeClicked)
        .Handler("RestartClicked", &PauseComponent::RestartClicked)
        .Handler("HomeClicked", &PauseComponent::HomeClicked);

    using F = VorbelFailComponent;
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

    using S = VorbelSuccessComponent;
    r.Register<S>("VorbelSuccessComponent")
        .Field("lblReward", &S::lblReward)
        .Field("ndReward", &S::ndReward)
        .Handler("OnNextClicked", &S::OnNextClicked);
}
}  // namespace

// The hooks are plain assignments, so a repeated call replaces them and never stacks a second
// handler.
void RegisterProgressionDialogs() {
    RegisterTypes();
    GameDialogs& d = GameDialogs::Get();
    // A dialog whose template cannot be built (logged) must not leave the player stuck
    // in a paused or ended level: the way on is taken as if its main button was pressed
    // (a won level is still paid).
    d.success = [](int levelId, bool hasReward, bool isChallenge, int count, std::function<void()> c) {
        // c is passed on without a move because the fallback below still needs it.
        if (VorbelSuccessComponent::CreateAndPop(levelId, hasReward, isChallenge, count, c)) return;
        // Payment comes before c, so whatever c opens next already sees the new balance. With
        // hasReward true and count 50, 50 diamonds are added and then c runs; with hasReward false
        // only c runs.
        if (hasReward) PlayerMan::Instance().AddDiamonds(count, "pass", "none", 0, true);
        if (c) c();
    };
    d.fail = [](int levelId, bool hasThorn, std::function<void()> restart,
                std::function<void(ItemType)> item) {
        // Only item is moved: restart has to stay usable for the case where no dialog appears.
        if (!VorbelFailComponent::CreateAndPop(levelId, hasThorn, restart, std::move(item)) && restart)
            restart();
    };
    d.pause = [](std::function<void()> resume, std::function<void()> restart) {
        // Here resume is the kept callback, so a pause without a dialog ends at once instead of
        // holding the level.
        if (!PauseComponent::CreateAndPop(resume, std::move(restart)) && resume) resume();
    };
    GameMan::Instance().hooks.showItemDialog = [](ItemType item, std::function<void(bool)> result) {
        VorbelItemComponent::CreateAndPop(item, std::move(result));
    };
}

}  // namespace vorbel
