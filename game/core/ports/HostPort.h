#pragma once
// The native host as the shell needs it: vibration, device facts, the network and the
// store's review prompt, the social sign-in. Not installed, the host answers as a plain
// desktop without vibration: no device id, no notch, no pad, no network, no sign-in.
#include <functional>
#include <string>

#include "game/core/Service.h"

namespace vorbel {

class HostPort {
public:
    virtual ~HostPort() = default;
    virtual void VibrateShort() = 0;
    virtual void VibrateLong() = 0;
    virtual void Vibrate(const std::string& pattern) = 0;
    // "" when the host has none.
    virtual std::string DeviceId() = 0;
    virtual std::string Version() = 0;
    virtual bool IsNotchScreen() = 0;
    virtual bool IsPad() = 0;
    virtual bool IsNetworkReachable() = 0;
    // The device's memory in MB; 0 when the host cannot tell.
    virtual int SystemMemoryMB() = 0;
    virtual void CheckGDPR() = 0;
    virtual void RequestReview() = 0;
    // Opens a web or mail link in the system; false when nothing could open it.
    virtual bool OpenUrl(const std::string& url) = 0;
    // Whether the host has a social identity to sign in with (a phone's account; on the
    // desktop only a configured test identity).
    virtual bool HasSocialSignIn() = 0;
    // Asks the host for a social sign-in; answer(json) runs once with its answer text.
    virtual void SocialSignIn(std::function<void(const std::string& answer)> answer) = 0;

    static HostPort& NotAvailable();
};

inline HostPort& Host() {
    return Service<HostPort>::Get();
}

}  // namespace vorbel
