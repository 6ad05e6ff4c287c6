#pragma once
// The moderators' review list and the position in it. The list lives for the life of
// the process, so the review play screen can be loaded anew for every level.
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "game/core/NodeSingleton.h"
#include "game/core/ServerLevelConfig.h"

namespace vorbel {

class ReviewMan : public NodeSingleton<ReviewMan> {
public:
    using LevelsAction =
        std::function<void(bool ok, const std::optional<std::vector<ServerLevelConfig>>& levels)>;

    bool fetching = false;
    std::vector<ServerLevelConfig> levelConfigs;
    size_t levelIdx = 0;
    bool isReview = false;
    // Levels decided in this run (approved, recommended or deleted). A list fetched while a
    // decision is still on its way to the service may hold them; they are left out.
    std::set<int32_t> decided;

    // Asks the service for the review list; while one fetch runs, another call returns
    // without calling back.
    void FetchLevels(LevelsAction callback);
    const ServerLevelConfig* GetCurrentLevelConfig() const;
    // When the level under review is the last or the second to last, fetches a new list in
    // the background and starts again at its beginning.
    void CheckAndLoadNext();

    void MarkDecided(int32_t levelId) { decided.insert(levelId); }
    bool IsReview() const { return isReview; }
    void ChooseLevelId(size_t idx) {
        levelIdx = idx;
        isReview = true;
    }
    bool HasNextChallenge() const { return levelIdx + 1 < levelConfigs.size(); }
    void EnterNextLevel() { ++levelIdx; }
    bool IsFetching() const { return fetching; }
    void ClearCaches() { levelConfigs.clear(); }
};

}  // namespace vorbel
