/*
 * Finds the server table among the assets, parses it and copies the entry picked by the server
 * type into a ServiceEndpoint, reading the file again on every call.
 */
#include "game/online/ServiceEndpoint.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace vorbel {

std::optional<ServiceEndpoint> ReadServiceEndpoint(int serverType) {
    constexpr const char* kResource = "Vorbel/Config/ServerConfigs.json";
    const std::optional<std::string> path = engine::Paths::FindAsset(kResource);
    const std::optional<std::string> text = path ? engine::Paths::ReadFile(*path) : std::nullopt;
    if (!text) {
        engine::Log::Error(std::string("level service: missing ") + kResource);
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the error branch below.
    const auto root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    const char* kind = serverType == 1   ? "debug"
                       : serverType == 2 ? "local"
                       : serverType == 3 ? "localprod"
                                         : "release";
    if (!root.is_object()) {
        engine::Log::Error(std::string("level service: ") + kResource + " is not a JSON object");
        return std::nullopt;
    }
    ServiceEndpoint out;
    const auto entry = root.find(kind);
    // An absent entry is not a failure: the result then holds three empty strings. A single key
    // that is missing or not a string leaves just its own field empty.
    if (entry != root.end() && entry->is_object()) {
        auto text = [&](const char* key, std::string& field) {
            const auto v = entry->find(key);
            if (v != entry->end() && v->is_string()) field = v->get<std::string>();
        };
        text("url", out.url);
        text("port", out.port);
        text("secret", out.secret);
    }
    return out;
}

}  // namespace vorbel
