/*
 * Fills the moderators' grid of levels. A load shows the loading overlay, asks ReviewMan for the
 * list and copies the answer into levelConfigs; the grid then calls back into BindItem, which
 * fills each cell from that copy by index. A tapped cell hands its index to ReviewMan before the
 * play scene is loaded, so levelConfigs has to keep ReviewMan's order. Without a moderator key no
 * request is made.
 */
#include "game/screens/ReviewScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Text.h"
#include "engine/ui/ScrollList.h"
#include "game/online/HttpMan.h"
#include "game/online/ReviewMan.h"
#include "game/screens/LevelThumbnail.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"

namespace vorbel {

using engine::Node;

namespace {

void SetActive(Node* n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace

void ReviewScene::Start() {
    SetActive(ndNoKey, false);
    if (!HttpMan::Instance().HasModeratorKey()) {
        // Every request of these screens would be refused: say why instead of failing.
        SetActive(ndNoNetwork, false);
        SetActive(ndReviewLevels, false);
        SetActive(ndLoading, false);
        SetActive(mLoopGridView ? mLoopGridView->node() : nullptr, false);
        SetActive(ndNoKey, true);
        return;
    }
    LoadLevels();
}

void ReviewScene::OnDestroy() {
    // The grid's callback holds a bare this, so it is dropped here; a rebind after this point
    // would otherwise reach a destroyed component.
    if (mLoopGridView) mLoopGridView->onItemUpdate = nullptr;
    AudioPlayer::Instance().ClearAll();
    DialogManager::Instance().CloseAll();
}

void ReviewScene::RefreshClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // Without a key the page stays as Start left it, with ndNoKey showing.
    if (!HttpMan::Instance().HasModeratorKey()) return;
    LoadLevels();
}

void ReviewScene::LoadLevels() {
    SetActive(ndNoNetwork, false);
    SetActive(ndReviewLevels, false);
    SetActive(mLoopGridView ? mLoopGridView->node() : nullptr, false);
    SetActive(ndLoading, true);
    // The answer may come after the scene is gone: the callback tests this reference before it
    // touches any member.
    engine::Ref<Node> self(node());
    ReviewMan::Instance().FetchLevels(
        [this, self](bool ok, const std::optional<std::vector<ServerLevelConfig>>& levels) {
            if (!self) return;
            if (!ok) {
                SetActive(ndNoNetwork, true);  // drawn over the loading overlay
                return;
            }
            // A successful answer that carries no list counts as an empty one and ends in the
            // "nothing awaits review" view.
            ShowLevels(levels.value_or(std::vector<ServerLevelConfig>{}));
            SetActive(ndLoading, false);
        });
}

void ReviewScene::ShowLevels(const std::vector<ServerLevelConfig>& levels) {
    levelConfigs = levels;
    if (lblCount) lblCount->SetText(std::to_string(levelConfigs.size()) + " waiting");
    // The grid is left hidden by LoadLevels and keeps its old item count here; BindItem's range
    // check covers cells that are still bound to it.
    if (levelConfigs.empty()) {
        SetActive(ndReviewLevels, true);
        return;
    }
    SetActive(ndNoNetwork, false);
    if (!mLoopGridView) return;
    SetActive(mLoopGridView->node(), true);
    // The handler is attached once and outlives later refreshes. It has to be in place before the
    // count is set and the grid refreshed, or the first cells would stay unfilled.
    if (!inited_) {
        mLoopGridView->onItemUpdate = [this](Node* item, int index) { BindItem(item, index); };
        inited_ = true;
    }
    mLoopGridView->SetItemCount(static_cast<int>(levelConfigs.size()));
    mLoopGridView->SetScrollPosition(0);
    mLoopGridView->Refresh();
}

void ReviewScene::BindItem(Node* item, int index) {
    if (!item) return;
    // With 5 levels, index 4 is the last one shown and index 5 hides its cell.
    if (index < 0 || static_cast<size_t>(index) >= levelConfigs.size()) {
        item->SetActive(false);
        return;
    }
    item->SetActive(true);
    if (auto* entry = item->GetComponent<ReviewItemComponent>())
        entry->Init(levelConfigs[static_cast<size_t>(index)], index);
}

void ReviewItemComponent::Init(const ServerLevelConfig& config, int idx) {
    levelConfig = config;
    itemIdx = idx;
    if (lblName) lblName->SetText(config.playerName);
    if (lblLevelId) lblLevelId->SetText("LV:" + std::to_string(config._id));
    ShowLevelThumbnail(ndLevel, config.content);
}

void ReviewItemComponent::LevelClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    // This passes the position in the list, not the level's _id, and does so before the scene
    // change so that the play screen starts with the choice made.
    ReviewMan::Instance().ChooseLevelId(static_cast<size_t>(itemIdx));
    engine::Engine::Get().scenes().LoadScene(ReviewScene::kReviewPlayScene);
}

}  // namespace vorbel
