/*
 * Reads host arguments by position, giving a fallback instead of an exception for a bad index or
 * type, and renders a call as text.
 */
#include "game/platform/HostBridge.h"

#include <nlohmann/json.hpp>

namespace vorbel {

std::string HostArgText(const HostArgs& args, size_t i) {
    if (i >= args.size()) return {};
    if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
    return {};
}

int32_t HostArgInt(const HostArgs& args, size_t i, int32_t fallback) {
    if (i >= args.size()) return fallback;
    if (const auto* v = std::get_if<int32_t>(&args[i])) return *v;
    return fallback;
}

std::string DescribeHostCall(const std::string& op, const HostArgs& args) {
    std::string out = op + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        // JSON quoting escapes quotes and control characters, and the replace handler substitutes
        // invalid UTF-8, where the default handler would throw.
        if (const auto* s = std::get_if<std::string>(&args[i]))
            out += nlohmann::json(*s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        else
            out += std::to_string(std::get<int32_t>(args[i]));
    }
    return out + ")";
}

}  // namespace vorbel
