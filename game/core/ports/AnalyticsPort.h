#pragma once
// Analytics events. Not installed, events are dropped: the player never sees them.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Service.h"

namespace vorbel {

class AnalyticsPort {
public:
    using EventParams = std::map<std::string, int64_t>;

    virtual ~AnalyticsPort() = default;
    // ignorePrefix: the name is sent as it stands, without the title's prefix.
    virtual void TrackEvent(const std::string& name, const EventParams& params, bool ignorePrefix) = 0;
    // Parameters that are texts, sent in the order given.
    using TextParams = std::vector<std::pair<std::string, std::string>>;
    virtual void TrackTextEvent(const std::string& name, const TextParams& params) = 0;

    static AnalyticsPort& NotAvailable();
};

inline AnalyticsPort& Analytics() {
    return Service<AnalyticsPort>::Get();
}

}  // namespace vorbel
