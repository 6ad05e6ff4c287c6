/*
 * Starts the host's social sign-in and hands its answer to the waiting callback as a record.
 * FBLogin stores the callback and asks the host; the answer text returns through the singleton to
 * OnFBLoginResponse, which parses it and passes on the record, or none.
 */
#include "game/online/FacebookManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/ports/AdsPort.h"
#include "game/core/ports/HostPort.h"

namespace vorbel {

namespace {

// A missing key or a value of another type leaves the field at its default, so a partial answer
// still gives a record.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& into) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) into = it->get<bool>();
    } else {
        if (it->is_string()) into = it->get<std::string>();
    }
}

}  // namespace

std::optional<FBLoginResponse> FacebookManager::ParseLoginResponse(const std::string& text) {
    // The last argument turns exceptions off: malformed text gives a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    FBLoginResponse r;
    Read(j, "success", r.success);
    Read(j, "errorMsg", r.errorMsg);
    Read(j, "id", r.id);
    Read(j, "token", r.token);
    Read(j, "email", r.email);
    Read(j, "name", r.name);
    return r;
}

void FacebookManager::FBLogin(LoginCallback callback) {
    // Stored before the host is asked, so even an immediate answer finds it.
    fbLoginCallback = std::move(callback);
    // The host's sign-in covers the game; coming back from it is no moment for an ad.
    Ads().DisableInterstitialWithTime(kNoInterstitialSeconds);
    Host().SocialSignIn(
        [](const std::string& answer) { FacebookManager::Instance().OnFBLoginResponse(answer); });
}

void FacebookManager::OnFBLoginResponse(const std::string& loginResponse) {
    std::optional<FBLoginResponse> response = ParseLoginResponse(loginResponse);
    if (!response) engine::Log::Warning("social sign-in: the host's answer is not a sign-in record");
    if (fbLoginCallback) fbLoginCallback(response);
}

}  // namespace vorbel
