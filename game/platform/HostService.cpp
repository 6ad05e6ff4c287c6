/*
 * Turns the game's requests to the device into operations called by name on the native host
 * through AndroidUtils. Yes-or-no questions travel as integers, and network state and memory are
 * asked of the host object directly. Reviews go through RateManager and links through
 * OpenUrlWithDesktop instead. Sign-in alone is answered later, by way of a handler registered with
 * NativeCallBack.
 */
#include "game/platform/HostService.h"

#include "game/platform/AndroidUtils.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/RateManager.h"
#include "game/platform/UrlOpener.h"

namespace vorbel {

namespace {
AndroidUtils& Bridge() {
    return AndroidUtils::Instance();
}
}  // namespace

void HostService::VibrateShort() {
    Bridge().CallStatic("vibrateShort");
}
void HostService::VibrateLong() {
    Bridge().CallStatic("vibrateLong");
}
void HostService::Vibrate(const std::string& pattern) {
    Bridge().CallStatic("vibrate", {pattern});
}
std::string HostService::DeviceId() {
    return Bridge().CallStaticReturnStr("getDeviceId");
}
std::string HostService::Version() {
    return Bridge().CallStaticReturnStr("getVersion");
}
// Only a positive answer means yes; 0 and negative values both read as no.
bool HostService::IsNotchScreen() {
    return Bridge().CallStaticReturnInt("isNotchScreen") > 0;
}
bool HostService::IsPad() {
    return Bridge().CallStaticReturnInt("isPad") > 0;
}
bool HostService::IsNetworkReachable() {
    return Bridge().host().IsNetworkReachable();
}
int HostService::SystemMemoryMB() {
    return Bridge().host().SystemMemoryMB();
}
void HostService::CheckGDPR() {
    Bridge().CallStatic("checkGDPR");
}
void HostService::RequestReview() {
    RateManager::Instance().LaunchAppReview();
}

bool HostService::OpenUrl(const std::string& url) {
    return OpenUrlWithDesktop(url) == OpenResult::Opened;
}
bool HostService::HasSocialSignIn() {
    return Bridge().CallStaticReturnInt("hasSocialSignIn") > 0;
}
void HostService::SocialSignIn(std::function<void(const std::string&)> answer) {
    // The host answers later through its callback; the newest request takes the answer.
    NativeCallBack::SetHandler("onFacebookLoginResponse",
                               [answer = std::move(answer)](const std::string& arg) {
                                   // Calling an empty std::function throws, so a request made
                                   // without an answer function just drops the reply.
                                   if (answer) answer(arg);
                               });
    // Called after the handler is set, so a host that answers during this very call still finds
    // it.
    Bridge().CallStatic("facebookLogin");
}

HostService& HostService::Get() {
    static HostService service;
    return service;
}

}  // namespace vorbel
