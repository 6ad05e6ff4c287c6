#pragma once
// The level service port as the level service client answers it (HttpMan, and the
// HTTP transport for plain form posts).
#include "game/core/ports/LevelServicePort.h"

namespace vorbel {

class LevelServiceClient final : public LevelServicePort {
public:
    void AddChallengeLevelCount(int32_t levelId) override;
    void AddLevelWinCount(int32_t levelId) override;
    void FeedBackLevel(int32_t levelId, bool like) override;
    void PostForm(const std::string& url, const FormFields& fields, PostResult result) override;

    // The one instance the program installs.
    static LevelServiceClient& Get();
};

}  // namespace vorbel
