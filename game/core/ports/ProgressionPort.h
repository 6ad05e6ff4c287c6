#pragma once
// Level progression as the play loop sees it: the run-wide state the play scenes
// share, the reports of how an attempt ended and the offers that follow. Not
// installed, results are not recorded, no offer is made, the run state is kept here
// and "next level" opens the play scene again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/core/ItemType.h"
#include "game/core/LevelRecords.h"
#include "game/core/ServerLevelConfig.h"
#include "game/core/Service.h"

namespace vorbel {

// Run-wide state of play, kept across scene loads and never stored.
struct PlayRun {
    std::optional<LevelConfig> levelConfig;
    bool editor = false;
    int32_t editorLevel = 1;
    std::string editorGroup;
    int32_t currentLevel = 1;
    engine::Vec3 lastRememberPos{};
    bool showedRate = false;
    float hintTime = 3;
    bool showedNetwork = false;
};

class ProgressionPort {
public:
    virtual ~ProgressionPort() = default;

    virtual PlayRun& Run() = 0;

    // --- results of attempts
    virtual void GameWin() = 0;
    virtual void GameWinWithReplay() = 0;
    virtual void GameWinWithChallenge(const ServerLevelConfig& level) = 0;
    // `level` is the challenge level when one is played, else null.
    virtual void GameOver(const ServerLevelConfig* level) = 0;
    virtual void OnRefresh() = 0;
    virtual void EnterNextLevel() = 0;

    // --- offers and queries
    // True when an item offer opened; useCallback(used, item) runs once it is answered.
    virtual bool ShowItemPop(int32_t levelId, bool isChallenge, bool hasThorn,
                             std::function<void(bool used, ItemType item)> useCallback) = 0;
    virtual void CheckDailyBonus() = 0;
    // Once a run, soon after the first play scene opens: pays what an earlier run owed.
    virtual void PayRewardsOwed() = 0;
    virtual int32_t GetChallengeLevel() = 0;
    // The skins button's reminder badge.
    virtual bool ShowSkinReminder() = 0;
    virtual void SaveHintLine(const LevelConfig& config) = 0;

    static ProgressionPort& NotAvailable();
};

inline ProgressionPort& Progression() {
    return Service<ProgressionPort>::Get();
}

}  // namespace vorbel
