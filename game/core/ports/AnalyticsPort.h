#pragma once
// Analytics events. Not installed, events are dropped: the player never sees them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Service.h"

namespace vorbel {

// One parameter of an event. Values travel as text; a whole number is its decimal text.
struct EventParam {
    EventParam(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    EventParam(std::string k, int64_t v) : key(std::move(k)), value(std::to_string(v)) {}
    std::string key;
    std::string value;
    bool operator==(const EventParam&) const = default;
};

class AnalyticsPort {
public:
    // In the order they were added; that is the order they are sent in.
    using EventParams = std::vector<EventParam>;

    virtual ~AnalyticsPort() = default;
    // ignorePrefix: the name is sent as it stands, without the title's prefix.
    virtual void TrackEvent(const std::string& name, const EventParams& params, bool ignorePrefix) = 0;

    static AnalyticsPort& NotAvailable();
};

inline AnalyticsPort& Analytics() {
    return Service<AnalyticsPort>::Get();
}

}  // namespace vorbel
