#pragma once
// Analytics events: a name and text parameters, sent to the host as the name and a
// compact JSON object of the parameters in the order they were added ("{}" for none).
#include <string>

#include "game/core/NodeSingleton.h"
#include "game/core/ports/AnalyticsPort.h"

namespace vorbel {

class AnalyseManager : public NodeSingleton<AnalyseManager>, public AnalyticsPort {
public:
    // ignorePrefix is kept for the callers' sake: every name is sent as it stands.
    void TrackEvent(const std::string& name, const EventParams& parameters, bool ignorePrefix) override;
    void TrackEvent(const std::string& name, bool ignorePrefix = false) {
        TrackEvent(name, {}, ignorePrefix);
    }
    // The host's sign-in event, once at start-up.
    void TrackLoginEvent() override;

    // The JSON text of the parameters: an object of text values in their order.
    static std::string ParamsJson(const EventParams& parameters);
};

}  // namespace vorbel
