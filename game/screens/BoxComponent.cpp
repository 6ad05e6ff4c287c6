/*
 * Runs the chest room from its opening to the payout. InitWith resets the key, opening and diamond
 * counters in GameMan, and the chests then change those counters directly. A chest answers an
 * opening in two ways: the OpenKeyBox event refreshes the buttons and key row, and a call through
 * the static instance records its position. Each way out goes through Leave, which pays the
 * diamonds, waits, closes the dialog and runs the caller's action last.
 */
#include "game/screens/BoxComponent.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/time/Tween.h"
#include "game/core/TTEventDispatcher.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/progression/GameMan.h"
#include "game/progression/StoreMan.h"
#include "game/screens/BoxItemComponent.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/DialogManager.h"
#include "game/shell/EffectMan.h"
#include "game/shell/Utils.h"

namespace vorbel {

namespace {
constexpr const char* kDiamondTemplate = "Prefabs/Diamond";
// How many diamonds the flight shows, whatever the amount won.
constexpr int kFlyingDiamonds = 10;
constexpr float kAfterFlight = 1.0f;
// Must equal COL_COUNT * ROW_COUNT (3 * 3), or the all-completed state would come too early or not
// at all.
constexpr int kChests = 9;

void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}
}  // namespace

BoxComponent* BoxComponent::CreateAndPop(std::function<void()> callback) {
    auto* dialog = CreateFromTemplate<BoxComponent>(kTemplate);
    if (!dialog) return nullptr;
    dialog->InitWith(std::move(callback));
    dialog->Popup();
    return dialog;
}

void BoxComponent::Awake() {
    instance = this;
    TTEventDispatcher::Instance().AddEventListener(Constant::OpenKeyBox,
                                                   TTListenerSelector(this, &BoxComponent::OnUpdateKeyBox));
    listening_ = true;
}

void BoxComponent::OnDestroy() {
    // Cleared only while it still points here, so the pointer of a newer room survives the end of
    // an older one.
    if (instance == this) instance = nullptr;
    // Asks HasInstance first, so that tearing down does not bring in a dispatcher that no longer
    // exists.
    if (listening_ && TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance().RemoveEventListener(
            Constant::OpenKeyBox, TTListenerSelector(this, &BoxComponent::OnUpdateKeyBox));
    listening_ = false;
}

// The counters live in GameMan and outlast the dialog, so each visit has to reset them before the
// chests can be clicked. The first reward of the list is the one shown as the top reward.
void BoxComponent::InitWith(std::function<void()> callback) {
    GameMan& gm = GameMan::Instance();
    gm.giftDiamonds = 0;
    closeAction = std::move(callback);
    configs = gm.GetBoxRewards();
    gm.boxConfigs = configs;
    gm.unlockBoxCount = 0;
    if (spTopReward && !configs.empty()) {
        if (std::optional<SpriteRef> s = configs.front().GetSprite())
            Utils::SetSpriteFrame(spTopReward, s->atlas, s->name);
        if (spTopReward->sprite()) spTopReward->SetNativeSize();
    }
    gm.currentKeyCount = KEY_COUNT;
    Show(ndWatchAds, false);
    ShowTableView();
    UpdateKey();
    Show(ndClose, false);
    Show(ndOpenBoxTips, true);
}

void BoxComponent::ShowTableView() {
    const engine::Template* cellTemplate = engine::TemplateLibrary::Get().Load(kCellTemplate);
    if (!ndContainer || !cellTemplate) {
        engine::Log::Error("BoxComponent: no chest container or chest template");
        return;
    }
    int k = 0;
    for (int i = 0; i < COL_COUNT; ++i)
        for (int j = 0; j < ROW_COUNT; ++j) {
            // The outer index sets x and the inner one y. Chest1 has i = 0 and j = 0 and lands at
            // (-185, -185); Chest5 has 1 and 1 and sits in the centre. Subtracting 1 centres the
            // grid for three rows and columns only.
            engine::Node* cell = cellTemplate->Instantiate(ndContainer);
            if (!cell) continue;
            cell->SetName("Chest" + std::to_string(++k));
            // No reward is passed, because a chest draws its own when it opens.
            if (auto* item = cell->GetComponent<BoxItemComponent>()) item->InitWith(std::nullopt, k - 1);
            cell->SetLocalPosition(
                {static_cast<float>(i - 1) * kCellSpacing, static_cast<float>(j - 1) * kCellSpacing, 0});
            cell->SetLocalScale(1.0f);
            cells.push_back(cell);
        }
}

void BoxComponent::OnUpdateKeyBox(TTEvent&) {
    // Counted before UpdateKey, which compares this number with kChests. The chest has already
    // taken the key.
    ++GameMan::Instance().unlockBoxCount;
    UpdateKey();
}

void BoxComponent::AddOpenedChest(engine::Vec3 worldPos) {
    // Keeps a sum of positions, which ShowClaimAnim divides by effectCount.
    effectPos = effectPos + worldPos;
    ++effectCount;
}

// Derives the whole button state from the two counters, so it can be called at any time. With no
// keys and 3 chests open the video button shows; with no keys and 9 open the completed button
// replaces it. With 2 keys left, images 0 and 1 are lit and image 2 is empty.
void BoxComponent::UpdateKey() {
    GameMan& gm = GameMan::Instance();
    Show(ndWatchAds, false);
    Show(ndAllCompleted, false);
    if (gm.currentKeyCount > 0) {
        Show(ndClose, false);
        Show(ndOpenBoxTips, true);
    } else {
        Show(ndWatchAds, gm.unlockBoxCount < kChests);
        Show(ndAllCompleted, gm.unlockBoxCount >= kChests);
        Show(ndOpenBoxTips, false);
        Show(ndClose, true);
    }
    if (ndKeys)
        for (size_t i = 0; i < ndKeys->childCount(); ++i)
            if (auto* key = ndKeys->GetChild(i)->GetComponent<engine::Image>())
                key->SetSpriteName(static_cast<int>(i) < gm.currentKeyCount ? "key" : "key_empty");
}

void BoxComponent::WatchAdsClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    if (isWatching) return;
    isWatching = true;
    // The answer may come after the room is gone; the reference is tested before any member is
    // touched.
    engine::Ref<engine::Node> self(node());
    StoreMan::Instance().CheckAndShowRewardVideo("get_new_key", [this, self](bool watched) {
        if (!self) return;
        if (watched) {
            // Sets the keys to three instead of adding three. An unwatched video changes no keys
            // but still frees the button for another try.
            GameMan::Instance().currentKeyCount = KEY_COUNT;
            UpdateKey();
        }
        isWatching = false;
    });
}

void BoxComponent::CloseClicked() {
    Leave();
}

void BoxComponent::AllCompletedClicked() {
    Leave();
}

void BoxComponent::OnBack() {
    if (ndClose && ndClose->activeSelf()) Leave();
}

void BoxComponent::Leave() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    ShowClaimAnim(GameMan::Instance().giftDiamonds, [this] { Close(); });
}

void BoxComponent::ShowClaimAnim(int32_t rewardDiamonds, std::function<void()> endAction) {
    // The flag is not cleared again, so a second press while leaving can neither pay twice nor
    // close twice.
    if (isClaiming) return;
    isClaiming = true;
    engine::Ref<engine::Node> self(node());
    // Captures only the amount, so the payment does not depend on the dialog still being there.
    auto pay = [rewardDiamonds] {
        if (rewardDiamonds != 0) PlayerMan::Instance().PayReward(ItemType::DIAMOND, rewardDiamonds);
    };
    auto finish = [this, self, endAction = std::move(endAction)] {
        if (self) engine::Tweens::DelayedCall(node(), kAfterFlight, endAction);
    };
    const engine::Template* coin = engine::TemplateLibrary::Get().Load(kDiamondTemplate);
    // Without diamonds, a template, a target or an opened chest there is no flight: the amount is
    // paid at once and the closing delay starts. The effectCount test also keeps the division
    // below from dividing by zero.
    if (rewardDiamonds <= 0 || !coin || !endEffect || effectCount <= 0) {
        pay();
        finish();
        return;
    }
    // The average position of the opened chests: x values of 100 and 300 sum to 400, and half of
    // that starts the flight at 200.
    const engine::Vec3 from = effectPos * (1.0f / static_cast<float>(effectCount));
    EffectMan::Instance().Play(0, coin, from, endEffect->position(), kFlyingDiamonds,
                               [pay, finish](int which) {
                                   if (which == 0) pay();
                                   if (which == 1) finish();
                               });
}

void BoxComponent::Close() {
    // Taken out before closing, which may destroy this component; the action then runs from the
    // local copy.
    std::function<void()> action = std::move(closeAction);
    closeAction = nullptr;
    Dialog::Close();
    if (action) action();
}

}  // namespace vorbel
