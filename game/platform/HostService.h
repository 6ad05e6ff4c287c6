#pragma once
// The host port as the native host answers it, through AndroidUtils.
#include "game/core/ports/HostPort.h"

namespace vorbel {

class HostService final : public HostPort {
public:
    void VibrateShort() override;
    void VibrateLong() override;
    void Vibrate(const std::string& pattern) override;
    std::string DeviceId() override;
    std::string Version() override;
    bool IsNotchScreen() override;
    bool IsPad() override;
    bool IsNetworkReachable() override;
    int SystemMemoryMB() override;
    void CheckGDPR() override;
    void RequestReview() override;
    bool OpenUrl(const std::string& url) override;
    bool HasSocialSignIn() override;
    void SocialSignIn(std::function<void(const std::string& answer)> answer) override;

    // The one instance the program installs.
    static HostService& Get();
};

}  // namespace vorbel
