#pragma once
// Carries social sign-in requests to the host and turns its JSON answers into records.
#include <functional>
#include <optional>
#include <string>

#include "game/core/NodeSingleton.h"
#include "game/core/SocialSignIn.h"

namespace vorbel {

class FacebookManager : public NodeSingleton<FacebookManager> {
public:
    static constexpr int32_t kNoInterstitialSeconds = 10;
    using LoginCallback = std::function<void(const std::optional<FBLoginResponse>& response)>;

    // Replaced by the next request and kept after use: a late second answer reaches it too.
    LoginCallback fbLoginCallback;

    void FBLogin(LoginCallback callback);
    // The host's answer text; an answer that is not a sign-in record reaches the
    // callback as none.
    void OnFBLoginResponse(const std::string& loginResponse);

    static std::optional<FBLoginResponse> ParseLoginResponse(const std::string& text);
};

}  // namespace vorbel
