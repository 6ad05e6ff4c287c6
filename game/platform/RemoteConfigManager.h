#pragma once
// Remote configuration: values the host fetched (A/B group overrides), and the one
// callback run each time the host reports that values arrived.
#include <functional>
#include <optional>
#include <string>

#include "game/core/NodeSingleton.h"
#include "game/core/ports/RemoteConfigPort.h"

namespace vorbel {

class RemoteConfigManager : public NodeSingleton<RemoteConfigManager>, public RemoteConfigPort {
public:
    // The host's "onRemoteConfigReceived" reaches OnRemoteConfigReceived from now on.
    static void ListenToHost();

    // A later callback replaces the earlier one.
    void SetRemoteConfigReceivedCallback(std::function<void()> callback);
    void OnRemoteConfigReceived();
    bool IsRemoteConfigReady();
    // "" when the value is not set.
    std::string GetRemoteConfig(const std::string& key);

    bool Ready() override { return IsRemoteConfigReady(); }
    std::optional<std::string> Value(const std::string& key) override;
    void OnReceived(std::function<void()> onReceived) override {
        SetRemoteConfigReceivedCallback(std::move(onReceived));
    }

    std::function<void()> remoteReceivedCB;
};

}  // namespace vorbel
