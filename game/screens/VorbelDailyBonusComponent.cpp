/*
 * Lays out the reward calendar and hands out its days, all resting on one stored number, the id of
 * the last claimed day: the day after it is due, and days up to it are marked as claimed. InitWith
 * copies the configured days, builds the cells and schedules the free claim. OnClaimNextDay enters
 * the same path, PopupCurrentReward, after a watched video. There the claim is saved first, then
 * the cells are redrawn, and only then does the reward dialog open.
 */
#include "game/screens/VorbelDailyBonusComponent.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/progression/GameMan.h"
#include "game/progression/StoreMan.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/Utils.h"

namespace vorbel {

namespace {

constexpr float kWallSkinIconScale = 0.6f;
// Item pictures and wall tiles are drawn large for the reward dialog; a calendar cell
// shows them smaller.
constexpr float kItemCellScale = 0.55f;
constexpr float kWallTileCellScale = 0.65f;

float CellScale(ItemType t) {
    // Tested before IsSkinKind so that this kind gets 0.65 even if it counts as a skin, which
    // would otherwise give it 1.0.
    if (t == ItemType::EGG_SKIN) return kWallTileCellScale;
    return IsSkinKind(t) ? 1.0f : kItemCellScale;
}

// The reward picture of a day at its natural size: skins from "SkinsUI", the rest from "UI".
void ShowDayIcon(engine::Image* image, const DailyBonusConfig& day) {
    if (!image) return;
    Utils::SetSpriteFrame(image, IsSkinKind(day.type) ? "SkinsUI" : "UI", day.GetImage());
    // The size is taken from the sprite, so without one the image keeps the size it had.
    if (image->sprite()) image->SetNativeSize();
}

int32_t LastClaimedDay() {
    PlayerMan& pm = PlayerMan::Instance();
    // Without a profile the answer is 0, which makes day 1 the next one.
    return pm.player ? pm.player->lastClaimDailyBonusId : 0;
}

// The result points into the given vector and is valid only while that vector is unchanged. It is
// null when no day has the id, as happens once the last day has been claimed.
const DailyBonusConfig* FindDay(const std::vector<DailyBonusConfig>& days, int32_t id) {
    for (const DailyBonusConfig& d : days)
        if (d.id == id) return &d;
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------------ a day

void VorbelDailyBonusItemComponent::InitWith(const DailyBonusConfig* data, int) {
    if (data)
        dailyBonusCfg = *data;
    else
        dailyBonusCfg.reset();
    Refresh();
}

void VorbelDailyBonusItemComponent::Refresh() {
    // Both reward groups are hidden first and the fitting one shown later, so a cell that is given
    // another day keeps nothing of the old one.
    for (engine::Node* child : {ndDiamonds, ndItem})
        if (child) child->SetActive(false);
    if (lblDay) lblDay->node()->SetActive(dailyBonusCfg.has_value());
    if (spClaimed) spClaimed->node()->SetActive(false);
    if (!dailyBonusCfg) {
        // An empty cell shows only its frame, dimmed.
        if (auto* frame = node()->GetComponent<engine::Image>()) frame->color.a = 0.35f;
        return;
    }
    const DailyBonusConfig& day = *dailyBonusCfg;
    // The day to come next stands out from the others.
    if (auto* frame = node()->GetComponent<engine::Image>())
        frame->SetSpriteName(day.id == LastClaimedDay() + 1 ? "day_cell_next" : "day_cell");
    if (lblDay)
        lblDay->SetText(engine::Localization::Get().Text("daily_bonus_day") + " " + std::to_string(day.id));
    // Days are claimed in order, so one id settles each cell. With day 3 claimed last, days 1 to 3
    // carry the mark, day 4 has the "next" frame and day 5 the plain one.
    if (spClaimed) spClaimed->node()->SetActive(LastClaimedDay() >= day.id);
    if (day.type == ItemType::DIAMOND) {
        if (ndDiamonds) ndDiamonds->SetActive(true);
        if (lblDiamond) lblDiamond->SetText(std::to_string(day.count));
        return;
    }
    if (ndItem) {
        ndItem->SetActive(true);
        ndItem->SetLocalScale(CellScale(day.type));
    }
    ShowDayIcon(spItem, day);
    // Written for other item kinds too, so a cell that held a wall skin before returns to full
    // scale.
    if (spItem) spItem->node()->SetLocalScale(day.type == ItemType::WALL_SKIN ? kWallSkinIconScale : 1.0f);
}

// ------------------------------------------------------------------ the calendar

VorbelDailyBonusComponent* VorbelDailyBonusComponent::CreateAndPop() {
    auto* dialog = CreateFromTemplate<VorbelDailyBonusComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith();
    dialog->Popup();
    return dialog;
}

void VorbelDailyBonusComponent::InitWith() {
    dailyBonusConfigs = ConfigMan::Instance().dailyBonusList;
    if (ndContainer && dailyBonusPrefab) {
        size_t next = 0;
        // Rows run from the highest r down, so the first days land in the row with the largest y.
        for (int r = ROW_COUNT - 1; r >= 0; --r)
            for (int c = 0; c < COL_COUNT; ++c) {
                // Cells beyond the configured days get null and show as empty. With 6 columns and
                // 4 rows there are 24 cells, so a day after the 24th entry would have none.
                const DailyBonusConfig* day =
                    next < dailyBonusConfigs.size() ? &dailyBonusConfigs[next] : nullptr;
                // Advanced before the cell is built, so a failed Instantiate still uses up its day
                // and the later ones keep their places. It also makes the first cell "Day1" while
                // its index is 0.
                ++next;
                engine::Node* cell = dailyBonusPrefab->Instantiate(ndContainer);
                if (!cell) continue;
                cell->SetName("Day" + std::to_string(next));
                if (auto* item = cell->GetComponent<VorbelDailyBonusItemComponent>())
                    item->InitWith(day, static_cast<int>(next - 1));
                // Centres the grid on the container: with 6 columns x runs from (0 - 3 + 0.5) *
                // 126 = -315 to 315, with 4 rows y runs from -195 to 195. The halves are integer
                // divisions, so the centring holds for even counts only.
                cell->SetLocalPosition({(static_cast<float>(c - COL_COUNT / 2) + 0.5f) * kCellWidth,
                                        (static_cast<float>(r - ROW_COUNT / 2) + 0.5f) * kCellHeight, 0});
                cell->SetLocalScale(1.0f);
                ndDailyBonusNodes.push_back(cell);
            }
    } else {
        engine::Log::Error("VorbelDailyBonusComponent: no cell container or cell template");
    }
    UpdateCurrentReward(LastClaimedDay() + 1);
    // Scheduled whether or not a claim is due, because PopupCurrentReward makes that check itself
    // when the delay is over.
    engine::Tweens::DelayedCall(node(), kFreeClaimDelay, [this] { PopupCurrentReward(false); });
}

void VorbelDailyBonusComponent::UpdateCurrentReward(int32_t rewardId) {
    // After the last day nothing is found and the large picture stays as it was. The cells are
    // redrawn all the same, so the last one still gets its mark.
    if (const DailyBonusConfig* day = FindDay(dailyBonusConfigs, rewardId)) {
        ShowDayIcon(spItem, *day);
        if (spClaimed) spClaimed->node()->SetActive(false);
    }
    for (engine::Node* cell : ndDailyBonusNodes)
        if (auto* item = cell->GetComponent<VorbelDailyBonusItemComponent>()) item->Refresh();
}

void VorbelDailyBonusComponent::PopupCurrentReward(bool watchAds) {
    // A watched video replaces the check for a free claim; the order of the days holds for both
    // ways.
    if (!watchAds && !GameMan::Instance().CanClaimDailyBonus()) return;
    const int32_t d = LastClaimedDay() + 1;
    const DailyBonusConfig* day = FindDay(dailyBonusConfigs, d);
    if (!day) return;
    const ItemConfig reward = day->CreateItemCfg();
    const DailyBonusConfig* last = ConfigMan::Instance().GetMaxDailyBonus();
    // The calendar stays open only after a free claim with days still to come, so that the next
    // one can be offered for a video. If the last id is 24, a free claim of day 5 keeps it open,
    // while day 24 or a claim by video closes it.
    const bool staysOpen = !watchAds && last && d < last->id;
    // The day and its reward, owed until the reward dialog closes, in one save.
    PlayerMan::Instance().ClaimDailyBonusDay(d, reward.type, reward.count);
    // Must follow the claim, since each cell reads the last claimed id anew.
    UpdateCurrentReward(d + 1);
    engine::Ref<engine::Node> self(node());
    StoreMan::Instance().PopupRewardItemDlg(reward, "daily_bonus", [this, self, staysOpen] {
        // self is tested first because the calendar may be destroyed before the reward dialog
        // closes; Close would then run on a dead object.
        if (self && !staysOpen) Close();
    });
}

void VorbelDailyBonusComponent::OnClaimNextDay() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    engine::Ref<engine::Node> self(node());
    StoreMan::Instance().CheckAndShowRewardVideo("daily_bonus", [this, self](bool watched) {
        // The calendar may be gone by the time the video ends, so self guards the call through
        // this. A video that was not watched claims nothing.
        if (watched && self) PopupCurrentReward(true);
    });
}

void VorbelDailyBonusComponent::CloseClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    Close();
}

void VorbelDailyBonusComponent::Update(float) {
    if (!lblTime) return;
    const int64_t left = GameMan::Instance().GetDailyBonusLeftTimeSec();
    if (left == shownSeconds_) return;  // formatted only when the second changes
    // The field starts at -1, which no remaining time from 0 upwards equals, so the first such
    // value is drawn.
    shownSeconds_ = left;
    lblTime->SetText(Utils::GetFormatTime(left));
}

}  // namespace vorbel
