/*
 * Runs the lobby's tabs over one shared grid. Start collects the tabs, hooks their change events
 * and restores the last list; a tab change or the refresh button then goes through
 * LoadDataAndRefreshList, which shows cached levels, fetches new ones, or both. Results reach the
 * grid through RefreshGridView, which replaces levelConfigs, the vector the grid's cells read
 * from. currentLevelType tells late answers whether their tab is still shown, and stayed whether
 * the scene is.
 */
#include "game/screens/VorbelEditorLevelScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Toggle.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/progression/GameMan.h"
#include "game/screens/LevelTypeComponent.h"
#include "game/screens/VorbelEditorLevelItemComponent.h"
#include "game/screens/VorbelMyLevelScene.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/Utils.h"

namespace vorbel {

using engine::Node;

namespace {

constexpr float kNotchInset = 40;
const engine::Color kTabOn = engine::Color::Bytes(0, 0, 0);
const engine::Color kTabOff = engine::Color::Bytes(255, 255, 255);

void Show(Node* n, bool on) {
    if (n) n->SetActive(on);
}

LevelTypeComponent* TabOf(engine::Toggle* toggle) {
    return toggle ? toggle->node()->GetComponent<LevelTypeComponent>() : nullptr;
}

}  // namespace

const char* LevelTypeName(LevelType type) {
    switch (type) {
        case LevelType::MyLevel:
            return "MyLevel";
        case LevelType::Recommend:
            return "Recommend";
        case LevelType::LikeSort:
            return "LikeSort";
        case LevelType::Newest:
            return "Newest";
        case LevelType::Relax:
            return "Relax";
        case LevelType::MostPlayed:
            return "MostPlayed";
        case LevelType::MostHard:
            return "MostHard";
        case LevelType::Random:
            return "Random";
    }
    // Reached only for a value outside the cases above, so logs and analytics still get a text.
    return "Unknown";
}

void VorbelEditorLevelScene::Start() {
    stayed = true;
    // Both corner groups move inward: one at x 10 on the left goes to 50, one at -10 on the right
    // goes to -50.
    if (Utils::IsNotchScreen()) {
        if (ndLeftTopUI)
            ndLeftTopUI->SetLocalPosition(ndLeftTopUI->localPosition() + engine::Vec3{kNotchInset, 0, 0});
        if (ndRightTopUI)
            ndRightTopUI->SetLocalPosition(ndRightTopUI->localPosition() - engine::Vec3{kNotchInset, 0, 0});
    }
    toggles.clear();
    if (ndTabs) {
        for (const auto& child : ndTabs->children()) {
            auto* toggle = child->GetComponent<engine::Toggle>();
            // Only children with both components get into toggles, which is why the restore code
            // below uses TabOf without a null check.
            if (!toggle || !TabOf(toggle)) continue;
            toggles.push_back(toggle);
            toggle->onChanged = [this, toggle](bool) { OnToggleValueChanged(toggle); };
        }
    }
    // The handler recolours a tab only when it changes, so the starting colours are set here.
    for (engine::Toggle* toggle : toggles)
        if (LevelTypeComponent* tab = TabOf(toggle); tab && tab->lblText)
            tab->lblText->SetColor(toggle->isOn() ? kTabOn : kTabOff);
    Show(ndLoading, false);
    Show(ndNoNetwork, false);
    Show(ndNoLevels, false);
    ShowGrid(false);

    const LevelType last = GameMan::Instance().lastLevelType;
    engine::Toggle* restore = nullptr;
    for (engine::Toggle* toggle : toggles)
        if (TabOf(toggle)->type == last) {
            restore = toggle;
            break;
        }
    // A remembered list without a tab (an older layout) shows the first tab.
    if (!restore && !toggles.empty()) restore = toggles.front();
    if (restore) {
        const LevelType type = TabOf(restore)->type;
        // A toggle that is already on has no change to report, so its list is loaded directly;
        // otherwise switching it on leads to the handler.
        if (restore->isOn()) {
            LoadDataAndRefreshList(type, false, true);
        } else {
            GameMan::Instance().lastLevelType = type;
            restore->SetIsOn(true);
        }
    }
    // Set last, so the list restored above can come from the cache alone and sends no ChallengeTab
    // event. Tabs picked later are fetched again and tracked.
    fforceRefresh = true;
}

void VorbelEditorLevelScene::OnToggleValueChanged(engine::Toggle* toggle) {
    LevelTypeComponent* tab = TabOf(toggle);
    if (!tab) return;
    // The tab being left only changes colour; loading is up to the one switched on.
    if (!toggle->isOn()) {
        if (tab->lblText) tab->lblText->SetColor(kTabOff);
        return;
    }
    if (tab->lblText) tab->lblText->SetColor(kTabOn);
    // Must be worked out before the load, which overwrites lastLevelType. Going from Newest to
    // Relax gives true, so cached Relax levels show while new ones are fetched; Relax again gives
    // false and skips the cache.
    const bool showCache = tab->type != GameMan::Instance().lastLevelType;
    LoadDataAndRefreshList(tab->type, fforceRefresh, showCache);
    if (fforceRefresh) {
        Analytics().TrackEvent("ChallengeTab", {{"type", LevelTypeName(tab->type)}}, false);
    }
}

bool VorbelEditorLevelScene::GridShown() const {
    return mLoopGridView && mLoopGridView->node()->activeSelf();
}

void VorbelEditorLevelScene::ShowGrid(bool on) {
    if (mLoopGridView) mLoopGridView->node()->SetActive(on);
}

// Without forceRefresh a non-empty cached list is enough and no request is made. With both flags
// the cached list is shown first and then replaced by the fetched one. With forceRefresh alone the
// cache is passed over.
void VorbelEditorLevelScene::LoadDataAndRefreshList(LevelType type, bool forceRefresh, bool showCacheData) {
    GameMan::Instance().lastLevelType = type;
    Show(ndNoNetwork, false);
    Show(ndNoLevels, false);
    // Another tab's levels must not stay under the new tab. Reloading the same tab keeps its grid
    // visible meanwhile.
    if (type != currentLevelType) ShowGrid(false);
    currentLevelType = type;

    LevelMan& levels = LevelMan::Instance();
    if (!(forceRefresh && !showCacheData)) {
        const std::vector<ServerLevelConfig>* cached = levels.GetLevelConfigs(type);
        if (cached && !cached->empty()) {
            Show(ndLoading, false);
            RefreshGridView(type, *cached);
            if (!forceRefresh) return;
        }
    }
    Show(ndLoading, true);
    // The answer may come after the scene has been left, so the callback holds the node and looks
    // the component up again instead of capturing this.
    engine::Ref<Node> self(node());
    levels.FetchLevels(type, [self, type](bool ok, const LevelMan::LevelList& list) {
        auto* scene = self ? self->GetComponent<VorbelEditorLevelScene>() : nullptr;
        if (!scene || !scene->stayed) return;
        // The list of a tab no longer shown stays in the cache for when it is.
        if (type != scene->currentLevelType) return;
        if (ok) {
            scene->RefreshGridView(type, list);
        } else if (!scene->GridShown()) {
            Show(scene->ndNoNetwork, true);
        }
        // The early returns above leave the loading mark alone: if Newest answers after a switch
        // to Relax, the mark now belongs to the Relax request.
        Show(scene->ndLoading, false);
    });
}

void VorbelEditorLevelScene::RefreshGridView(LevelType type, const LevelMan::LevelList& list) {
    // Assigned in place, because the grid's hook refers to this very vector. A missing list is
    // treated as an empty one.
    levelConfigs = list.value_or(std::vector<ServerLevelConfig>{});
    if (levelConfigs.empty()) {
        engine::Log::Error(std::string("level configs is null:") + LevelTypeName(type));
        Show(ndNoLevels, true);
        ShowGrid(false);
        return;
    }
    Show(ndNoLevels, false);
    ShowGrid(true);
    if (mLoopGridView)
        FillLevelGrid(
            *mLoopGridView, levelConfigs, [this] { return currentLevelType; }, inited);
}

void VorbelEditorLevelScene::RefreshClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Skips the cache, so the loading mark stays up until the service answers.
    LoadDataAndRefreshList(currentLevelType, true, false);
}

void VorbelEditorLevelScene::CreateLevelClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    CreateLevelForVideo();
}

void VorbelEditorLevelScene::MyLevelClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // The scene changes only after a successful login. The callback captures nothing from this
    // component, so it doesn't depend on the lobby still being there.
    LevelMan::Instance().TryLogin(
        [](bool ok) {
            if (ok) engine::Engine::Get().scenes().LoadScene(LevelMan::kMyLevelScene);
        },
        true);
}

void VorbelEditorLevelScene::BackClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    LevelMan::Instance().ChooseNormalLevel();
    engine::Engine::Get().scenes().LoadScene("Vorbel_GameScene");
}

// The grid hook and the tab handlers capture this, so they are detached before the component goes.
// Clearing stayed makes a late fetch answer return without touching the scene.
void VorbelEditorLevelScene::OnDestroy() {
    stayed = false;
    if (mLoopGridView) mLoopGridView->onItemUpdate = nullptr;
    for (engine::Toggle* toggle : toggles)
        if (toggle) toggle->onChanged = nullptr;
    AudioPlayer::Instance().ClearAll();
    DialogManager::Instance().CloseAll();
}

}  // namespace vorbel
