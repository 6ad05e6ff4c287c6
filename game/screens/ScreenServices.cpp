/*
 * Forwards each request by name to a static host method through AndroidUtils; the names and the
 * order of the string arguments have to match the host side.
 */
#include "game/screens/ScreenServices.h"

#include "engine/core/Log.h"
#include "game/platform/AndroidUtils.h"

namespace vorbel::screens {

void SendEmail(const std::string& address, const std::string& title, const std::string& body) {
    AndroidUtils::Instance().CallStatic("sendEmail", {address, title, body});
}

void OpenMarket(const std::string& packageName) {
    AndroidUtils::Instance().CallStatic("openApplicationMarket", {packageName});
}

void TrackEvent(const std::string& name) {
    engine::Log::Info("trackEvent:" + name + ",param:{}");
    // The host call takes a parameter string as well; "{}" says there are none.
    AndroidUtils::Instance().CallStatic("trackEvent", {name, std::string("{}")});
}

}  // namespace vorbel::screens
