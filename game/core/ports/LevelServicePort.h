#pragma once
// What the game below the online layer tells the level service, and the form post of
// the developer hint-line tool. Not installed, the counts are not sent and a post
// answers at once with failure ("not available").
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Service.h"

namespace vorbel {

class LevelServicePort {
public:
    using FormFields = std::vector<std::pair<std::string, std::string>>;
    using PostResult = std::function<void(bool ok, const std::string& text)>;

    virtual ~LevelServicePort() = default;
    virtual void AddChallengeLevelCount(int32_t levelId) = 0;
    virtual void AddLevelWinCount(int32_t levelId) = 0;
    // The player's like (true) or unlike of a level; no answer.
    virtual void FeedBackLevel(int32_t levelId, bool like) = 0;
    // result runs exactly once.
    virtual void PostForm(const std::string& url, const FormFields& fields, PostResult result) = 0;

    static LevelServicePort& NotAvailable();
};

inline LevelServicePort& LevelService() {
    return Service<LevelServicePort>::Get();
}

}  // namespace vorbel
