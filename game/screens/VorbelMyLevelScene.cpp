/*
 * Shows the player's own levels in a grid, first from LevelMan's cache and then from its fetched
 * answer. Start and ForceRefreshLevels both lead to RefreshGridView, which switches between the
 * grid and the no-level view. A failed fetch keeps a grid that is already on screen. The create
 * button leads to the editor through a rewarded video.
 */
#include "game/screens/VorbelMyLevelScene.h"

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollList.h"
#include "game/core/ports/AdsPort.h"
#include "game/screens/VorbelEditorLevelItemComponent.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/Utils.h"

namespace vorbel {

using engine::Node;

VorbelMyLevelScene* VorbelMyLevelScene::Instance = nullptr;

namespace {

constexpr float kNotchInset = 40;

void Show(Node* n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace

void CreateLevelForVideo() {
    // The callback captures nothing, so it does not depend on the screen that asked still being
    // there.
    Ads().ShowRewardVideo("create_level", [](bool watched) {
        if (watched) engine::Engine::Get().scenes().LoadScene("Vorbel_EditorScene");
    });
}

void VorbelMyLevelScene::Start() {
    if (Utils::IsNotchScreen() && ndLeftTopUI)
        ndLeftTopUI->SetLocalPosition(ndLeftTopUI->localPosition() + engine::Vec3{kNotchInset, 0, 0});
    Instance = this;
    Show(ndNoLevel, false);
    // The grid must start hidden: GridShown reads its active state as the sign that a list is on
    // screen, and a failed first fetch relies on that.
    if (mLoopGridView) mLoopGridView->node()->SetActive(false);
    Show(ndSideCreate, false);
    Show(ndLoading, true);
    const std::vector<ServerLevelConfig>* cached = LevelMan::Instance().GetMyLevelConfigs();
    if (cached && !cached->empty()) RefreshGridView(*cached);
    ForceRefreshLevels();
}

bool VorbelMyLevelScene::GridShown() const {
    return mLoopGridView && mLoopGridView->node()->activeSelf();
}

void VorbelMyLevelScene::ForceRefreshLevels() {
    Show(ndNoLevel, false);
    Show(ndSideCreate, false);
    Show(ndLoading, true);
    // The answer may come after the scene was left, so the callback holds a node reference instead
    // of this and looks the component up again.
    engine::Ref<Node> self(node());
    LevelMan::Instance().FetchMyLevels([self](bool ok, const LevelMan::LevelList& list) {
        auto* scene = self ? self->GetComponent<VorbelMyLevelScene>() : nullptr;
        if (!scene) return;
        if (ok) {
            scene->RefreshGridView(list);
        } else if (!scene->GridShown()) {
            Show(scene->ndNoLevel, true);
        } else {
            // The list on screen stays, and so does its create button.
            Show(scene->ndSideCreate, true);
        }
        Show(scene->ndLoading, false);
    });
}

void VorbelMyLevelScene::RefreshGridView(const LevelMan::LevelList& list) {
    // A successful answer without a list counts as an empty one and shows the no-level view.
    levelConfigs = list.value_or(std::vector<ServerLevelConfig>{});
    if (levelConfigs.empty()) {
        if (mLoopGridView) mLoopGridView->node()->SetActive(false);
        Show(ndNoLevel, true);
        return;
    }
    if (mLoopGridView) mLoopGridView->node()->SetActive(true);
    Show(ndNoLevel, false);
    Show(ndSideCreate, true);
    if (mLoopGridView)
        FillLevelGrid(
            *mLoopGridView, levelConfigs, [] { return LevelType::MyLevel; }, inited);
}

void VorbelMyLevelScene::BackClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    engine::Engine::Get().scenes().LoadScene(LevelMan::kLobbyScene);
}

void VorbelMyLevelScene::CreateLevelClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    CreateLevelForVideo();
}

void VorbelMyLevelScene::OnDestroy() {
    // Cleared only if it still points here, so a newer scene that has already registered itself is
    // kept.
    if (Instance == this) Instance = nullptr;
    // Keeps the list from calling an item handler after this scene is gone.
    if (mLoopGridView) mLoopGridView->onItemUpdate = nullptr;
    AudioPlayer::Instance().ClearAll();
    DialogManager::Instance().CloseAll();
}

}  // namespace vorbel
