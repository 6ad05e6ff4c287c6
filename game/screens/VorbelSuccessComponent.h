#pragma once
// The win dialog. A level won for the first time pays its reward, plainly or multiplied
// by a rewarded video at the zone where the player stops the moving indicator; ten
// diamonds fly to the counter and the reward is paid when the first arrives. Then come
// the follow-ups: the free-skin offer every sixth new level, the key box every fifth,
// and the next level. A replayed level only moves on; a challenge level also takes the
// player's like or unlike and leads to the lobby.
#include <cstdint>
#include <functional>

#include "game/shell/Dialog.h"

namespace engine {
class Text;
}

namespace vorbel {

class VorbelMultiAnim;

class VorbelSuccessComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/SuccessView";
    static constexpr const char* kDiamondTemplate = "Prefabs/Diamond";
    static constexpr int kFlyingDiamonds = 10;
    static constexpr float kAfterFlight = 1.0f;  // seconds from the last diamond to the next step

    static VorbelSuccessComponent* CreateAndPop(int levelId, bool hasReward, bool isChallenge, int count,
                                                std::function<void()> c);
    void InitWith(int id, bool reward, bool isChallenge, int count, std::function<void()> c);

    // --- buttons
    void OnNextClicked();  // the plain claim
    void WatchAdsClaimClicked();
    void OnNextWithoutClaimClicked();
    void LikeClicked();
    void UnLikeClicked();
    void LobbyClicked();
    void OnCloseClicked();
    // Back takes the way the layout's main button takes, so no one is left in a won level.
    void OnBack() override;

    // --- the steps after a claim
    void ShowClaimAnim(engine::Node* start, int32_t rewardDiamonds, std::function<void()> endAction);
    void AfterClaim();
    void AfterGetSkin();
    void AfterGetBox() { CloseAndEnterNext(); }
    // Runs callback (which loads the next scene), then closes.
    void CloseAndEnterNext();
    int32_t GetMultiClaim() const;

    void Update(float dt) override;
    void OnDestroy() override;

    // Template fields, in order.
    engine::Node* multiAnim = nullptr;
    engine::Text* lblWatchAdsDiamondsText = nullptr;
    engine::Node* endEffect = nullptr;
    engine::Text* lblReward = nullptr;
    engine::Node* ndNormal = nullptr;
    engine::Node* ndReplay = nullptr;
    engine::Node* ndChallenge = nullptr;
    engine::Node* ndLike = nullptr;
    engine::Node* ndUnlike = nullptr;
    std::function<void()> callback;
    bool isClaiming = false;
    VorbelMultiAnim* multiAnimComp = nullptr;
    int32_t awardCount = 0;
    int32_t levelId = 0;
    bool hasReward = false;
    bool liked = false;
    bool unliked = false;
    bool isChallenge = false;

private:
    void RefreshVideoAmount();
    int32_t shownVideoAmount_ = -1;
};

}  // namespace vorbel
