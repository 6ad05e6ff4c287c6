/*
 * Passes analytics events to the Android host, logging the same JSON text that is sent.
 */
#include "game/platform/AnalyseManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/platform/AndroidUtils.h"

namespace vorbel {

std::string AnalyseManager::ParamsJson(const EventParams& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A repeated key keeps its first position and takes the last value.
    for (const EventParam& p : parameters) object[p.key] = p.value;
    // The replace handler substitutes invalid UTF-8 bytes, where the default would throw.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyseManager::TrackEvent(const std::string& name, const EventParams& parameters, bool) {
    const std::string json = ParamsJson(parameters);
    engine::Log::Info("trackEvent:" + name + ",param:" + json);
    AndroidUtils::Instance().CallStatic("trackEvent", {name, json});
}

void AnalyseManager::TrackLoginEvent() {
    AndroidUtils::Instance().CallStatic("trackLogin");
}

}  // namespace vorbel
