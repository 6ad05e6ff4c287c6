/*
 * Keeps an item button's badges in step with the player's stock and turns a tap into one use. No
 * count is stored here: Start and each UpdateItem event read it again from PlayerMan. A tap spends
 * the item, marks it for the current level and then triggers its effect through GameHelper.
 */
#include "game/screens/ItemCount.h"

#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "game/core/TTEventDispatcher.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/gameplay/GameHelper.h"
#include "game/progression/GameMan.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

void ItemCount::Start() {
    TTEventDispatcher::Instance().AddEventListener(Constant::UpdateItem,
                                                   TTListenerSelector(this, &ItemCount::OnUpdateItem));
    listening_ = true;
    Refresh();
}

void ItemCount::OnDestroy() {
    // Removes only what Start added, and does not reach for a dispatcher that is already gone.
    if (listening_ && TTEventDispatcher::HasInstance())
        TTEventDispatcher::Instance().RemoveEventListener(Constant::UpdateItem,
                                                          TTListenerSelector(this, &ItemCount::OnUpdateItem));
    listening_ = false;
}

void ItemCount::OnUpdateItem(TTEvent&) {
    Refresh();
}

std::string ItemCount::CountText(int n) {
    // 99 gives "99", while 100 and above give "99+".
    return n >= 100 ? "99+" : std::to_string(n);
}

void ItemCount::Refresh() {
    const int n = PlayerMan::Instance().GetItemCount(type);
    if (ndAdd) ndAdd->SetActive(n <= 0);
    if (ndCount) ndCount->SetActive(n > 0);
    if (n > 0 && lblCount) lblCount->SetText(CountText(n));
}

void ItemCount::OnUseItemClicked() {
    AudioPlayer::Instance().PlayEffectByKey("button");
    PlayerMan& pm = PlayerMan::Instance();
    const bool challenge = GameMan::Instance().IsChallenge();
    const int levelId = GameHelper::Instance().GetLevelId();
    // Both checks come before anything is spent, so a refused tap costs nothing and only plays the
    // button sound.
    if (pm.IsItemUse(type, challenge, levelId) || pm.GetItemCount(type) <= 0) return;
    pm.UseItem(type);
    pm.SetItemUse(type, challenge, levelId, true);
    GameHelper& helper = GameHelper::Instance();
    switch (type) {
        case ItemType::HINT:
            helper.ShowHint();
            break;
        case ItemType::REMEMBER:
            helper.UseRemember();
            break;
        case ItemType::MAGNET:
            helper.UseMagnet();
            break;
        case ItemType::SHIELD:
            helper.UseShield();
            break;
        default:
            break;
    }
}

}  // namespace vorbel
