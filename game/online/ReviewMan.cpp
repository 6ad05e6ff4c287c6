/*
 * Fetches the review list through HttpMan and keeps it, minus the levels already decided, for a
 * screen that steps through it by index. The background reload uses the same fetch and moves the
 * index back only once a new list has arrived. A failed fetch leaves both the old list and the
 * index as they were.
 */
#include "game/online/ReviewMan.h"

#include "game/online/HttpMan.h"

namespace vorbel {

void ReviewMan::FetchLevels(LevelsAction callback) {
    if (fetching) return;
    fetching = true;
    engine::Ref<engine::Node> self(node());
    HttpMan::Instance().FetchReviewLevels(
        [this, self, callback = std::move(callback)](
            bool ok, const std::optional<std::vector<ServerLevelConfig>>& levels) {
            if (!self) return;  // the manager was made again (engine reset)
            if (ok) {
                levelConfigs.clear();
                for (const ServerLevelConfig& level : levels.value_or(std::vector<ServerLevelConfig>{}))
                    if (!decided.count(level._id)) levelConfigs.push_back(level);
            }
            if (callback) {
                if (ok)
                    callback(true, levelConfigs);
                else
                    callback(false, std::nullopt);
            }
            // Cleared after the callback has run, so a FetchLevels call made inside that callback
            // returns at once.
            fetching = false;
        });
}

const ServerLevelConfig* ReviewMan::GetCurrentLevelConfig() const {
    return levelIdx < levelConfigs.size() ? &levelConfigs[levelIdx] : nullptr;
}

void ReviewMan::CheckAndLoadNext() {
    // With 5 levels, index 2 gives 4 and returns, while index 3 gives 5 and fetches.
    if (levelIdx + 2 < levelConfigs.size()) return;
    engine::Ref<engine::Node> self(node());
    FetchLevels([this, self](bool ok, const std::optional<std::vector<ServerLevelConfig>>&) {
        if (self && ok) levelIdx = 0;
    });
}

}  // namespace vorbel
