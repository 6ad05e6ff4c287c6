/*
 * Passes the review request to the host and reports success unconditionally.
 */
#include "game/platform/RateManager.h"

#include "game/platform/AndroidUtils.h"

namespace vorbel {

bool RateManager::LaunchAppReview() {
    AndroidUtils::Instance().CallStatic("launchAppReview");
    return true;
}

}  // namespace vorbel
