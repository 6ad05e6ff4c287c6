/*
 * Handles one chest, from a click to the prize it shows. A click spends a key from GameMan's
 * shared count, and the opening then draws a reward, shows it and either grants it through
 * StoreMan or adds it to the diamonds the room pays on leaving. Last, the chest tells the room, by
 * event and by a direct call.
 */
#include "game/screens/BoxItemComponent.h"

#include <string>

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/time/Tween.h"
#include "game/core/TTEventDispatcher.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/progression/GameMan.h"
#include "game/progression/StoreMan.h"
#include "game/screens/BoxComponent.h"
#include "game/shell/AudioPlayer.h"
#include "game/shell/Utils.h"

namespace vorbel {

void BoxItemComponent::InitWith(std::optional<BoxConfig> d, int i) {
    data = std::move(d);
    index = i;
    opened = false;
    if (ndItem) ndItem->SetActive(false);
    if (ndBox) ndBox->SetActive(true);
}

void BoxItemComponent::BoxClicked() {
    GameMan& gm = GameMan::Instance();
    // Without a key, or on a chest already open, the click only makes a sound and costs nothing.
    if (gm.currentKeyCount <= 0 || opened) {
        AudioPlayer::Instance().PlayEffectByKey("button");
        return;
    }
    // Spent before the opening, because the room redraws its key row from this count when the
    // event arrives.
    --gm.currentKeyCount;
    PlayFlyBoxAnim();
}

void BoxItemComponent::PlayFlyBoxAnim() {
    GameMan& gm = GameMan::Instance();
    opened = true;
    if (ndItem) ndItem->SetActive(true);
    if (ndBox) ndBox->SetActive(false);
    // The draw may come back empty: the chest still opens, its key stays spent and the room is
    // still told.
    data = gm.RandomBox();
    if (data) {
        if (sprItem) {
            if (std::optional<SpriteRef> s = data->GetSprite())
                Utils::SetSpriteFrame(sprItem, s->atlas, s->name);
            if (sprItem->sprite()) sprItem->SetNativeSize();
        }
        if (lbCount) lbCount->SetText("X" + std::to_string(data->count));
        switch (data->type) {
            case ItemType::DIAMOND:
                if (sprItem) sprItem->node()->SetLocalScale(1.0f);
                // Adds up over the visit: prizes of 20 and 30 leave 50 for the room to pay.
                gm.giftDiamonds += data->count;  // paid as the room closes, owed until then
                PlayerMan::Instance().OweReward(ItemType::DIAMOND, data->count);
                break;
            case ItemType::SKIN:
            case ItemType::EGG_SKIN:
            case ItemType::WALL_SKIN:
                if (lbCount) lbCount->node()->SetActive(false);
                if (sprItem)
                    sprItem->node()->SetLocalPosition(sprItem->node()->localPosition() -
                                                      engine::Vec3{0, kSkinIconDrop, 0});
                StoreMan::Instance().ClaimBoxReward(*data);
                break;
            default:
                StoreMan::Instance().ClaimBoxReward(*data);
                break;
        }
    }
    AudioPlayer::Instance().PlayEffectByKey("chest_opened");
    TTEventDispatcher::Instance().DispatchEvent(Constant::OpenKeyBox);
    // The chest's opening: the prize pops out of the lid.
    if (ndItem) {
        ndItem->SetLocalScale(0.4f);
        // The prize grows from 0.4 to 1.12 and settles at 1. The second tween starts from the
        // first one's completion, so the two do not compete for the scale.
        engine::Tweens::Scale(ndItem, {1.12f, 1.12f, 1}, 0.16f).OnComplete([item = ndItem] {
            engine::Tweens::Scale(item, {1, 1, 1}, 0.1f);
        });
    }
    // Chests without diamonds count too, so the flight starts from the middle of every chest
    // opened.
    if (BoxComponent::instance) BoxComponent::instance->AddOpenedChest(node()->position());
}

}  // namespace vorbel
