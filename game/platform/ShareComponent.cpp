/*
 * Starts a social share from a button press and reports its outcome through analytics and a
 * notice. The outcome arrives later, in a callback that ShareManager holds until the host answers.
 */
#include "game/platform/ShareComponent.h"

#include <filesystem>

#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/DialogPort.h"
#include "game/data/Constant.h"
#include "game/platform/CrossPromoManager.h"
#include "game/platform/ShareManager.h"

namespace vorbel {

std::string ShareComponent::ShareLink() {
    std::string link = CrossPromoManager::Instance().GetRandomShareUrl();
    return link.empty() ? Constant::ShareUrl : link;
}

std::string ShareComponent::ScreenshotPath() {
    // This overload reports failure through ec and does not throw for it, so a missing temporary
    // directory leads to the fallback below.
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    return (dir / "vorbel" / "Screenshot.png").string();
}

void ShareComponent::ShareClicked() {
    Analytics().TrackEvent("ShareStart", {}, false);
    // The callback captures nothing, so it can still run after this component is gone.
    ShareManager::Instance().SocialShare(
        ShareLink(), ScreenshotPath(), hashTag, [](bool success, const std::string& message) {
            if (success) {
                Analytics().TrackEvent("ShareSuccess", {}, false);
                Dialogs().ShowNotice("Share Success", {});
            } else {
                Analytics().TrackEvent("ShareFailed", {{"reason", message}}, false);
                Dialogs().ShowNotice("Share Failed", {});
            }
        });
}

}  // namespace vorbel
