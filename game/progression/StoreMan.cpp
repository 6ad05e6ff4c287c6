/*
 * Turns a request for a rewarded video into one answer, and turns rewards into changes of the
 * profile. A request parks its callback in watchAdsAction and asks the ads port for a video; the
 * listener calls record the outcome in isRewarded, and a delayed call after the end hands it to
 * the parked callback. Diamonds this code offers by itself are booked as owed in PlayerMan before
 * a dialog opens and paid when the dialog's action runs. The random rewards chain these steps:
 * draw, video, slot dialog, then the caller's callback or the reward dialog.
 */
#include "game/progression/StoreMan.h"

#include <array>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/time/Tween.h"
#include "game/core/AppConstant.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/DialogPort.h"
#include "game/data/Constant.h"
#include "game/data/PlayerMan.h"
#include "game/progression/GameMan.h"
#include "game/shell/Utils.h"

namespace vorbel {

void StoreMan::SingletonInit() {
    // The host is told this name as the caller of each video.
    node()->SetName(kNodeName);
}

void StoreMan::Init() {
    // The listener calls are the only way to AnswerVideo, which lowers videoInFlight_; without
    // this registration the first video would block each later request.
    Ads().SetAdListener(this);
}

// ------------------------------------------------------------------ rewarded videos

void StoreMan::CheckAndShowRewardVideo(const std::string& rewardName,
                                       std::function<void(bool)> resultAction) {
    if (videoInFlight_) {
        // One video at a time: the one being answered keeps its callback.
        engine::Log::Info("StoreMan: video " + rewardName + " refused, " + rewardVideoName +
                          " is still showing");
        if (resultAction) resultAction(false);
        return;
    }
    // Set only after the in-flight check, so a refused request cannot rename the video whose
    // WatchRVSource event is still to be sent.
    rewardVideoName = rewardName;
    AdsPort& ads = Ads();
    if (!ads.RewardVideoReady()) {
        if (resultAction) resultAction(false);
        return;
    }
    // Callback and flag are in place before the host is asked, so listener calls made from inside
    // ShowRewardVideoAd already find them. An empty callback is parked too; it later selects the
    // fixed diamond reward.
    watchAdsAction = std::move(resultAction);
    videoInFlight_ = true;
    ads.ShowRewardVideoAd(node()->name());
}

void StoreMan::OnShowVideoAdBegin() {
    engine::Log::Info("OnShowVideoAdBegin");
    // Drops an outcome left from an earlier video. Begin must therefore come before finished: the
    // other way round, this line would wipe a true already recorded.
    isRewarded = false;
}

// Only records the outcome. The answer waits for OnShowVideoAdEnd, so no callback runs while the
// video is still up.
void StoreMan::OnRewardedVideoFinished(bool rewarded) {
    engine::Log::Info(std::string("OnRewardedVideoFinished:") + (rewarded ? "True" : "False"));
    isRewarded = rewarded;
}

void StoreMan::OnShowVideoAdEnd() {
    engine::Log::Info("OnShowVideoAdEnd");
    // Real time: the game may stand paused (time scale 0) behind the video.
    engine::Tweens::DelayedCall(node(), kAnswerDelay, [this] { AnswerVideo(); }).SetUnscaled();
}

void StoreMan::AnswerVideo() {
    // Lowered before a callback runs, so that the callback may ask for the next video straight
    // away.
    videoInFlight_ = false;
    if (isRewarded) {
        isRewarded = false;
        OnRewardedVideoRewarded();
        return;
    }
    // Moved out and cleared before the call: the callback may request another video, which parks a
    // new action here, and clearing afterwards would erase that one.
    std::function<void(bool)> action = std::move(watchAdsAction);
    watchAdsAction = nullptr;
    if (action) action(false);
}

void StoreMan::OnInterstitialAdEnd(const std::string&) {}

// Counts and reports the video first, whoever asked for it. With a parked callback the reward is
// the callback's business; without one the fixed diamonds are granted here.
void StoreMan::OnRewardedVideoRewarded() {
    Analytics().TrackEvent("WatchRVSource",
                           {{"name", rewardVideoName}, {"game", AppConstant::CurrentGameName}}, false);
    PlayerMan::Instance().AddRewardedAdCount();
    std::function<void(bool)> action = std::move(watchAdsAction);
    watchAdsAction = nullptr;
    if (action) {
        action(true);
        return;
    }
    // Booked as owed before the dialog opens; the dialog's action then pays the same type and
    // count.
    PlayerMan::Instance().OweReward(ItemType::DIAMOND, Constant::WatchAdsDiamonds);
    ShowRewardThen(SpriteRef{"UI", "carrot"}, "+" + std::to_string(Constant::WatchAdsDiamonds),
                   [] { PlayerMan::Instance().PayReward(ItemType::DIAMOND, Constant::WatchAdsDiamonds); });
}

// ------------------------------------------------------------------ granting

void StoreMan::ClaimItem(ItemType type, int32_t count) {
    // Adds straight to the profile, with no debt to settle, unlike ClaimItemReward, which pays off
    // what was booked with OweReward.
    PlayerMan::Instance().AddItem(type, count);
}

void StoreMan::ClaimSkin(const SkinConfig& skinCfg, ItemType itemType) {
    ClaimSkin(skinCfg.id, itemType);
}

// Marks the skin as claimed before making it the current one, so the player wears it at once. The
// event name ends in the item type's name, which keeps the skin kinds apart in the reports.
void StoreMan::ClaimSkin(int32_t skinId, ItemType itemType) {
    PlayerMan& pm = PlayerMan::Instance();
    pm.SetClaimedSkin(skinId, itemType);
    pm.SetCurrentSkinId(skinId, itemType, true);
    Analytics().TrackEvent("ClaimSkin" + GameMan::Instance().GetItemName(itemType),
                           {{"skinId", std::to_string(skinId)}}, false);
}

// unlockDiamonds is the price as a positive number and is negated here: a price of 200 becomes
// AddDiamonds(-200). The balance is not compared with the price, so the caller must have done
// that.
void StoreMan::OnRandomSkinOwned(const SkinConfig& skinCfg, int32_t unlockDiamonds, ItemType itemType) {
    PlayerMan& pm = PlayerMan::Instance();
    pm.SetClaimedSkin(skinCfg.id, itemType);
    pm.SetCurrentSkinId(skinCfg.id, itemType, true);
    pm.AddDiamonds(-unlockDiamonds, "random_skin", "skin", 1, true);
    Analytics().TrackEvent("RandomGetSkin" + GameMan::Instance().GetItemName(itemType),
                           {{"skinId", std::to_string(skinCfg.id)}}, false);
}

void StoreMan::ClaimItemReward(const ItemConfig& itemCfg, const std::string& /*rewardName*/,
                               std::function<void()> callback) {
    switch (itemCfg.type) {
        case ItemType::HINT:
        case ItemType::REMEMBER:
        case ItemType::MAGNET:
        case ItemType::SHIELD:
        case ItemType::DIAMOND:
            PlayerMan::Instance().PayReward(itemCfg.type, itemCfg.count);  // owed by whoever offered it
            break;
        case ItemType::SKIN:
        case ItemType::EGG_SKIN:
        case ItemType::WALL_SKIN:
            // For skins, extra carries the skin id and count plays no part; nothing has to be owed
            // beforehand.
            ClaimSkin(itemCfg.extra, itemCfg.type);
            break;
        default:
            break;
    }
    // Runs for unknown kinds as well, so a caller that waits for it can carry on even when nothing
    // was granted.
    if (callback) callback();
}

// Chest contents are added directly, so no OweReward call belongs before this, in contrast to
// ClaimItemReward.
void StoreMan::ClaimBoxReward(const BoxConfig& boxConfig) {
    switch (boxConfig.type) {
        case ItemType::DIAMOND:
            PlayerMan::Instance().AddDiamonds(boxConfig.count, "box_reward", "", 0, true);
            break;
        case ItemType::SKIN:
        case ItemType::EGG_SKIN:
        case ItemType::WALL_SKIN:
            if (boxConfig.skinConfig)
                ClaimSkin(*boxConfig.skinConfig, boxConfig.type);
            else
                engine::Log::Warning("StoreMan: a skin chest without its skin grants nothing");
            break;
        case ItemType::HINT:
        case ItemType::REMEMBER:
        case ItemType::MAGNET:
        case ItemType::SHIELD:
            ClaimItem(boxConfig.type, boxConfig.count);
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------------ reward dialogs

void StoreMan::ShowRewardThen(const std::optional<SpriteRef>& sprite, const std::string& text,
                              std::function<void()> then) {
    // Without a sprite the dialog is still asked for, with a default SpriteRef.
    const SpriteRef s = sprite.value_or(SpriteRef{});
    // The callback is shared: if the dialog cannot open, it runs here instead.
    auto shared = std::make_shared<std::function<void()>>(std::move(then));
    // std::exchange empties the shared slot before running what was in it, so the action runs at
    // most once, even if the dialog reports its closing twice. An empty action is skipped.
    if (Dialogs().ShowReward(s.atlas, s.name, text, [shared] {
            if (*shared) std::exchange(*shared, nullptr)();
        }))
        return;
    engine::Log::Warning("StoreMan: no reward dialog; " + text + " granted at once");
    if (*shared) std::exchange(*shared, nullptr)();
}

// Diamonds and the four items are granted through PayReward, so the caller books them with
// OweReward first, as CheckAndGetRandomDiamonds does.
void StoreMan::PopupRewardItemDlg(const ItemConfig& itemCfg, const std::string& rewardName,
                                  std::function<void()> callback) {
    ShowRewardThen(itemCfg.GetSprite(), "+" + Utils::GetCommaNum(itemCfg.count, false),
                   [itemCfg, rewardName, callback = std::move(callback)]() mutable {
                       Instance().ClaimItemReward(itemCfg, rewardName, std::move(callback));
                   });
}

// Shows the count in plain digits instead of through GetCommaNum. Nothing is doubled here: a count
// of 20 shows "+20" and pays 20, so the caller passes the final amount.
void StoreMan::PopupDoubleItemDlg(const ItemConfig& itemCfg, const std::string& rewardName,
                                  std::function<void()> callback) {
    ShowRewardThen(itemCfg.GetSprite(), "+" + std::to_string(itemCfg.count),
                   [itemCfg, rewardName, callback = std::move(callback)]() mutable {
                       Instance().ClaimItemReward(itemCfg, rewardName, std::move(callback));
                   });
}

// Books, shows and pays the same count: 50 is owed, shown as "+50" and paid on closing. end runs
// after the payment call.
void StoreMan::ShowDiamondsDlg(int32_t count, std::function<void()> end) {
    PlayerMan::Instance().OweReward(ItemType::DIAMOND, count);
    ShowRewardThen(SpriteRef{"UI", "pack1"}, "+" + std::to_string(count), [count, end = std::move(end)] {
        PlayerMan::Instance().PayReward(ItemType::DIAMOND, count);
        if (end) end();
    });
}

// ------------------------------------------------------------------ random rewards

namespace {
// Opens the slot dialog and runs end when it closes; at once when it cannot open.
void SpinThen(int32_t value, const std::array<int32_t, 2>& range, std::function<void()> end) {
    // The same one-shot slot as in ShowRewardThen: run serves both as the dialog's callback and as
    // the fallback.
    auto shared = std::make_shared<std::function<void()>>(std::move(end));
    auto run = [shared] {
        if (*shared) std::exchange(*shared, nullptr)();
    };
    if (!Dialogs().ShowLuckySpin(value, range[0], range[1], run)) run();
}
}  // namespace

// The multiplier is drawn before the video, and the slot dialog only displays it. If the draw
// gives 3, an unwatched video answers 0 and a watched one spins to 3, then answers 3.
void StoreMan::CheckAndGetRandomMulti(const std::string& name, std::function<void(int32_t)> callback) {
    const int32_t multi = GameMan::Instance().GetPassWinMulti();
    CheckAndShowRewardVideo(name, [multi, callback = std::move(callback)](bool watched) {
        if (!watched) {
            if (callback) callback(0);
            return;
        }
        SpinThen(multi, Constant::MultiClaimRange, [multi, callback] {
            if (callback) callback(multi);
        });
    });
}

void StoreMan::CheckAndGetRandomDiamonds(const std::string& name, std::function<void()> callback) {
    const int32_t diamonds = GameMan::Instance().GetDiamondsMulti();
    CheckAndShowRewardVideo(name, [name, diamonds, callback = std::move(callback)](bool watched) {
        if (!watched) {
            if (callback) callback();
            return;
        }
        ItemConfig item;
        item.type = ItemType::DIAMOND;
        item.count = diamonds;
        item.image = "carrot";
        // Booked before the slot dialog, so the debt stands through both dialogs. For a draw of
        // 30: owe 30, spin to 30, show "+30", then ClaimItemReward pays 30.
        PlayerMan::Instance().OweReward(ItemType::DIAMOND, diamonds);  // paid as its dialog closes
        SpinThen(diamonds, Constant::MultiDiamondsRange,
                 [item, name] { Instance().PopupRewardItemDlg(item, "reward_video_" + name, nullptr); });
    });
}

}  // namespace vorbel
