/*
 * Each fake overrides only the calls its tests inspect and appends them to public vectors in call
 * order. Nothing is cleared here, so a test takes the last entry or empties the vectors itself.
 */
#pragma once
// Fakes of the services the title catalogue and the promotion banner reach: analytics and
// ads that record what they are asked.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/ports/NotAvailable.h"

namespace vorbel {

class RecordingAnalytics : public NoAnalytics {
public:
    struct Event {
        std::string name;
        std::map<std::string, std::string> params;
    };
    // Parameters go into a map for lookup by key; a repeated key keeps its last value.
    void TrackEvent(const std::string& name, const EventParams& params, bool) override {
        std::map<std::string, std::string> text;
        for (const EventParam& p : params) text[p.key] = p.value;
        events.push_back({name, text});
    }
    void TrackLoginEvent() override { events.push_back({"login", {}}); }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.name);
        return out;
    }
    std::vector<Event> events;
};

class RecordingAds : public NoAds {
public:
    void SetAdInterval(int32_t seconds) override { intervals.push_back(seconds); }
    bool RewardVideoReady() override { return true; }
    void ShowRewardVideo(const std::string& name, std::function<void(bool)> result) override {
        videos.push_back(name);
        // Answers true before returning, so the caller's callback has run by then; an empty one
        // would throw.
        result(true);
    }
    std::vector<int32_t> intervals;
    std::vector<std::string> videos;
};

}  // namespace vorbel
