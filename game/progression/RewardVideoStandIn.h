#pragma once
// Rewarded videos as the dialogs see them until the ads manager and the reward manager
// exist: no video is ever ready, and asking for one reports at once that none was
// watched. The dialogs' video paths go through these two calls only.
#include <functional>
#include <string>

namespace vorbel {

inline bool RewardVideoReady() {
    return false;
}

inline void ShowRewardVideo(const std::string& /*name*/, const std::function<void(bool watched)>& result) {
    if (result) result(false);
}

}  // namespace vorbel
