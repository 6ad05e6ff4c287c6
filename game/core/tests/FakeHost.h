/*
 * Requests for an action append a line to one shared list, in call order, while queries read
 * public fields that a test may change at any time. A social sign-in stays pending until the test
 * runs the stored callback.
 */
#pragma once
// A host that records what it is asked and answers what the test sets.
#include <functional>
#include <string>
#include <vector>

#include "game/core/ports/HostPort.h"

namespace vorbel {

class FakeHost : public HostPort {
public:
    void VibrateShort() override { calls.push_back("vibrateShort"); }
    void VibrateLong() override { calls.push_back("vibrateLong"); }
    void Vibrate(const std::string& pattern) override { calls.push_back("vibrate " + pattern); }
    // Unlike the other queries, this one is recorded, so a test can count how often the id is
    // fetched.
    std::string DeviceId() override {
        calls.push_back("getDeviceId");
        return deviceId;
    }
    std::string Version() override { return version; }
    bool IsNotchScreen() override { return notch; }
    bool IsPad() override { return pad; }
    bool IsNetworkReachable() override { return network; }
    int SystemMemoryMB() override { return memoryMB; }
    void CheckGDPR() override { calls.push_back("checkGDPR"); }
    void RequestReview() override { calls.push_back("launchAppReview"); }
    // Recorded before the answer is known, so a refused opening is listed too. The network flag
    // decides the result.
    bool OpenUrl(const std::string& url) override {
        calls.push_back("openUrl " + url);
        return network;
    }
    bool HasSocialSignIn() override { return socialSignIn; }
    // Only stores the callback; a second sign-in replaces one still unanswered.
    void SocialSignIn(std::function<void(const std::string&)> answer) override {
        calls.push_back("facebookLogin");
        signInAnswer = std::move(answer);
    }

    std::vector<std::string> calls;
    std::function<void(const std::string&)> signInAnswer;  // the test answers it
    std::string deviceId = "fake-device";
    std::string version = "1.0";
    bool notch = false;
    bool pad = false;
    bool network = true;
    bool socialSignIn = true;
    int memoryMB = 4096;
};

}  // namespace vorbel
