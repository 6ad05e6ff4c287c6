#pragma once
// The daily bonus: a calendar of one reward per day, claimed in order. Opened when a
// claim is due, it grants the due day by itself half a second later and then offers the
// following day for a rewarded video, with the countdown to the next free claim.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/shell/Dialog.h"

namespace engine {
class Image;
class Template;
class Text;
}  // namespace engine

namespace vorbel {

// One day of the calendar: its reward and, once claimed, the claimed mark.
class VorbelDailyBonusItemComponent : public engine::Component {
public:
    void InitWith(const DailyBonusConfig* data, int index);
    void Refresh();

    // Template fields, in order.
    engine::Node* ndDiamonds = nullptr;
    engine::Image* spDiamond = nullptr;
    engine::Text* lblDiamond = nullptr;
    engine::Node* ndItem = nullptr;
    engine::Image* spItem = nullptr;
    engine::Image* spClaimed = nullptr;
    engine::Text* lblDay = nullptr;  // "Day N"
    std::optional<DailyBonusConfig> dailyBonusCfg;
};

class VorbelDailyBonusComponent : public Dialog {
public:
    static constexpr const char* kTemplate = "Prefabs/DailyBonus";
    static constexpr float kFreeClaimDelay = 0.5f;
    static constexpr float kCellWidth = 126;
    static constexpr float kCellHeight = 130;

    int32_t COL_COUNT = 6;
    int32_t ROW_COUNT = 4;

    static VorbelDailyBonusComponent* CreateAndPop();
    void InitWith();
    void UpdateCurrentReward(int32_t rewardId);
    void PopupCurrentReward(bool watchAds);
    void OnClaimNextDay();
    void CloseClicked();

    void Update(float dt) override;

    // Template fields, in order.
    const engine::Template* dailyBonusPrefab = nullptr;
    engine::Text* lblTime = nullptr;
    engine::Node* ndContainer = nullptr;
    engine::Image* spItem = nullptr;
    engine::Image* spClaimed = nullptr;
    std::vector<engine::Node*> ndDailyBonusNodes;
    std::vector<DailyBonusConfig> dailyBonusConfigs;

private:
    int64_t shownSeconds_ = -1;
};

}  // namespace vorbel
