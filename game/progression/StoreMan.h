#pragma once
// The reward manager. It is the one listener of the ads service: screens ask it for a
// rewarded video under a reward name and get one yes/no answer once the video is over;
// it counts and reports every completed video, and a video asked for without an answer
// pays a fixed 70 diamonds. It also grants rewards of every kind (diamonds, the four
// items, skins) through a small set of claim operations, with the shared reward dialog
// in front where the screens want it.
#include <cstdint>
#include <functional>
#include <string>

#include "game/core/NodeSingleton.h"
#include "game/core/ports/AdsPort.h"
#include "game/data/ConfigRecords.h"

namespace vorbel {

class StoreMan : public NodeSingleton<StoreMan>, public IAdListener {
public:
    // The seconds between the end of a video and its answer.
    static constexpr float kAnswerDelay = 0.5f;
    static constexpr const char* kNodeName = "StoreMan";

    void SingletonInit() override;

    // Becomes the ads service's listener. Called once at start-up.
    void Init();

    // result runs exactly once: false at once when no video is ready (or another one is
    // still being answered), else with whether the video was watched to the end, 0.5 s
    // after it closed. Without a result, a watched video pays 70 diamonds.
    void CheckAndShowRewardVideo(const std::string& rewardName,
                                 std::function<void(bool watched)> resultAction);

    // --- the ads service's listener
    void OnShowVideoAdBegin() override;
    void OnRewardedVideoFinished(bool rewarded) override;
    void OnShowVideoAdEnd() override;
    void OnInterstitialAdEnd(const std::string& channelName) override;

    // --- granting
    // A skin bought with diamonds in the random unlock.
    void OnRandomSkinOwned(const SkinConfig& skinCfg, int32_t unlockDiamonds, ItemType itemType);
    void ClaimSkin(const SkinConfig& skinCfg, ItemType itemType);
    void ClaimSkin(int32_t skinId, ItemType itemType);
    void ClaimItem(ItemType type, int32_t count);
    // Any reward an ItemConfig describes (unknown kinds grant nothing); then callback.
    void ClaimItemReward(const ItemConfig& itemCfg, const std::string& rewardName,
                         std::function<void()> callback);
    void ClaimBoxReward(const BoxConfig& boxConfig);

    // --- the reward dialog, then the grant when it closes
    void PopupRewardItemDlg(const ItemConfig& itemCfg, const std::string& rewardName,
                            std::function<void()> callback);
    void PopupDoubleItemDlg(const ItemConfig& itemCfg, const std::string& rewardName,
                            std::function<void()> callback);
    void ShowDiamondsDlg(int32_t count, std::function<void()> end);

    // --- random rewards for a video, shown in the slot dialog
    // callback(multiplier), or callback(0) when the video was not watched.
    void CheckAndGetRandomMulti(const std::string& name, std::function<void(int32_t multi)> callback);
    // A watched video grants the drawn diamonds through the reward dialog (callback is
    // not run then); an unwatched one runs callback.
    void CheckAndGetRandomDiamonds(const std::string& name, std::function<void()> callback);

    // Fields, in order.
    std::string rewardVideoName;
    std::function<void(bool)> watchAdsAction;
    bool isRewarded = false;

    // Whether a video was asked for and its answer is still to come.
    bool VideoInFlight() const { return videoInFlight_; }

private:
    void OnRewardedVideoRewarded();
    void AnswerVideo();
    // Opens the reward dialog and runs then when it closes; at once when it cannot open,
    // so a reward is never lost.
    static void ShowRewardThen(const std::optional<SpriteRef>& sprite, const std::string& text,
                               std::function<void()> then);

    bool videoInFlight_ = false;
};

}  // namespace vorbel
