#pragma once
// Remote configuration values (A/B group overrides). Not installed, nothing is ever
// received and the local groups stay.
#include <functional>
#include <optional>
#include <string>

#include "game/core/Service.h"

namespace vorbel {

class RemoteConfigPort {
public:
    virtual ~RemoteConfigPort() = default;
    virtual bool Ready() = 0;
    virtual std::optional<std::string> Value(const std::string& key) = 0;
    // onReceived runs each time a new set of values arrives.
    virtual void OnReceived(std::function<void()> onReceived) = 0;

    static RemoteConfigPort& NotAvailable();
};

inline RemoteConfigPort& RemoteConfig() {
    return Service<RemoteConfigPort>::Get();
}

}  // namespace vorbel
