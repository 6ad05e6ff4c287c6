#pragma once
// The key box: nine closed chests and three keys. Each key opens one chest of the
// player's choice; when the keys are spent a rewarded video gives three more until all
// nine are open. Diamonds found are paid in one flight from the centre of the opened
// chests when the player leaves the room.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/TTEvent.h"
#include "game/data/ConfigRecords.h"
#include "game/shell/Dialog.h"

namespace engine {
class Image;
}

namespace vorbel {

class BoxComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/ChestRoom";
    static constexpr const char* kCellTemplate = "Prefabs/ChestItem";
    static constexpr float kCellSpacing = 185;

    static inline BoxComponent* instance = nullptr;
    int32_t COL_COUNT = 3;
    int32_t ROW_COUNT = 3;
    int32_t KEY_COUNT = 3;

    static BoxComponent* CreateAndPop(std::function<void()> callback);
    void InitWith(std::function<void()> callback);
    void UpdateKey();
    void ShowTableView();
    void ShowClaimAnim(int32_t rewardDiamonds, std::function<void()> endAction);
    // Closes through the dialog stack, then runs closeAction.
    void Close() override;

    void WatchAdsClicked();
    void CloseClicked();
    void AllCompletedClicked();
    // Back leaves only when the close button is there, as the button would.
    void OnBack() override;

    // A chest reports its opening (the "OpenKeyBox" event).
    void OnUpdateKeyBox(TTEvent& e);
    void AddOpenedChest(engine::Vec3 worldPos);

    void Awake() override;
    void OnDestroy() override;

    // Template fields, in order.
    engine::Node* ndContainer = nullptr;
    engine::Node* ndWatchAds = nullptr;
    engine::Image* spTopReward = nullptr;
    engine::Node* ndAllCompleted = nullptr;
    engine::Node* ndClose = nullptr;
    engine::Node* endEffect = nullptr;
    engine::Node* ndOpenBoxTips = nullptr;
    engine::Node* ndKeys = nullptr;  // holds one image per key, lit while the key is left
    engine::Vec3 effectPos{};
    int32_t effectCount = 0;
    std::vector<engine::Node*> cells;
    std::vector<BoxConfig> configs;
    std::function<void()> closeAction;
    bool isClaiming = false;
    bool isWatching = false;

private:
    void Leave();
    bool listening_ = false;
};

}  // namespace vorbel
