/*
 * Fills one cell of a level list and acts on its buttons. FillLevelGrid connects a grid to a
 * vector of levels; the grid then asks for cells by index, and each request goes through Init to
 * Refresh. Cells are reused for other levels, so Refresh has to set a state both ways and not rely
 * on what the cell showed before. Play identifies the level by list type and index, while edit and
 * remove use the cell's own copy of the level.
 */
#include "game/screens/VorbelEditorLevelItemComponent.h"

#include "engine/ui/ScrollList.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/data/PlayerMan.h"
#include "game/online/HttpMan.h"
#include "game/online/LevelMan.h"
#include "game/screens/LevelThumbnail.h"
#include "game/screens/VorbelMyLevelScene.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/Utils.h"

namespace vorbel {

using engine::Node;

namespace {

void Show(Node* n, bool on) {
    if (n) n->SetActive(on);
}

void SetText(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}

}  // namespace

void VorbelEditorLevelItemComponent::Init(std::optional<ServerLevelConfig> config, int32_t idx,
                                          LevelType type) {
    levelConfig = std::move(config);
    itemIdx = idx;
    levelType = type;
    Refresh();
}

void VorbelEditorLevelItemComponent::Refresh() {
    // A cell without a level hides its whole node, so the filled case has to activate it again.
    if (!levelConfig) {
        node()->SetActive(false);
        return;
    }
    node()->SetActive(true);
    const ServerLevelConfig& c = *levelConfig;
    SetText(lblName, c.playerName);
    SetText(lblLike, std::to_string(c.likeCount));
    SetText(lblChallengeCount, "Play Count:" + Utils::GetCommaNum(c.challengeCount, true));
    SetText(lblWinCount, "Win Count:" + Utils::GetCommaNum(c.winCount, true));
    SetText(lblLevelId, "LV:" + std::to_string(c._id));
    BuildThumbnail();
    // Cleared ahead of the branches because each sets only one of the two: ndEdit belongs to the
    // player's own levels, ndPlayed to the other lists.
    Show(ndPlayed, false);
    Show(ndEdit, false);
    if (levelType == LevelType::MyLevel) {
        // Two flags give the review state: neither set means still in review, deleted means
        // rejected and opens the way to edit, approved means accepted.
        Show(ndInReview, !c.deleted && !c.approved);
        Show(ndRejected, c.deleted);
        Show(ndEdit, c.deleted);
        Show(ndApproved, c.approved);
        Show(ndRemove, true);
        if (lblName) lblName->node()->SetActive(false);
    } else {
        Show(ndInReview, false);
        Show(ndRejected, false);
        Show(ndApproved, false);
        Show(ndRemove, false);
        if (lblName) lblName->node()->SetActive(true);
        Show(ndPlayed, PlayerMan::Instance().IsPlayedChallenge(c._id));
    }
}

void VorbelEditorLevelItemComponent::BuildThumbnail() {
    if (!ndLevel) return;
    // Showing the same level again (the list refreshed) keeps its thumbnail; a recycled
    // cell showing another level builds its own.
    if (ndLevel->childCount() > 0 && shownContent_ == levelConfig->content) return;
    shownContent_ = levelConfig->content;
    ShowLevelThumbnail(ndLevel, levelConfig->content);
}

void VorbelEditorLevelItemComponent::LevelClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (!levelConfig) return;
    // Passes the position, not the level, so itemIdx must refer to the same order as LevelMan's
    // list of this type. The choice is made before the scene is loaded so that it is in place when
    // the scene starts.
    LevelMan::Instance().ChooseLevelType(levelType, itemIdx);
    engine::Engine::Get().scenes().LoadScene("Vorbel_GameScene");
    Analytics().TrackEvent("EnterChallenge", {{"place", "level_list"}}, false);
}

void VorbelEditorLevelItemComponent::EditClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (!levelConfig) return;
    LevelMan::Instance().EditLevel(*levelConfig);
    engine::Engine::Get().scenes().LoadScene("Vorbel_EditorScene");
}

void VorbelEditorLevelItemComponent::RemoveClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (!levelConfig) return;
    // Only the id goes into the callbacks. While the question is open or the request runs, the
    // cell may be reused for another level or destroyed, so neither this nor levelConfig may be
    // used there.
    const int32_t id = levelConfig->_id;
    NoticeComponent::CreateAndPopYesNo(
        kRemoveQuestion, "Remove", "Cancel",
        [id] {
            HttpMan::Instance().RemoveLevel(id, [](bool ok, const std::string&) {
                // A failed removal shows nothing: the level stays in the list.
                if (!ok) return;
                NoticeComponent::CreateAndPopYes(kDeleteSuccess, [] {
                    // The player may have left the list before pressing OK, so the scene is looked
                    // up now and not captured earlier.
                    if (VorbelMyLevelScene::Instance) VorbelMyLevelScene::Instance->ForceRefreshLevels();
                });
            });
        },
        nullptr);
}

// The callback set on the first call keeps a reference to levels, so that vector must outlive the
// grid's use of it, and later calls must pass the same one: a different vector would change the
// count but not what the cells show. The caller owns bound and keeps it with the grid. type is a
// function so that each cell gets the list type valid when it is filled.
void FillLevelGrid(engine::ScrollList& grid, const std::vector<ServerLevelConfig>& levels,
                   std::function<LevelType()> type, bool& bound) {
    const int count = static_cast<int>(levels.size());
    if (!bound) {
        bound = true;
        grid.onItemUpdate = [&levels, type = std::move(type)](engine::Node* item, int index) {
            auto* compo = item ? item->GetComponent<VorbelEditorLevelItemComponent>() : nullptr;
            if (!compo) return;
            std::optional<ServerLevelConfig> entry;
            // An index outside the list leaves entry empty, which makes Init hide the cell: with 5
            // levels, index 5 shows nothing.
            if (index >= 0 && static_cast<size_t>(index) < levels.size())
                entry = levels[static_cast<size_t>(index)];
            compo->Init(std::move(entry), index, type());
        };
        grid.SetItemCount(count);
        return;
    }
    grid.SetItemCount(count);
    // A refill starts at the top again, and the explicit Refresh asks for the cells anew even when
    // the count is the same but the levels differ.
    grid.SetScrollPosition(0);
    grid.Refresh();
}

}  // namespace vorbel
