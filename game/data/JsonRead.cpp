/*
 * Turns single parsed JSON values into C++ types, with range tests ahead of each narrowing cast.
 * Int32 leans on Int64 for the type test, and ParseBounded builds the value tree that the readers
 * are then applied to.
 */
#include "game/data/JsonRead.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vorbel::json_read {

bool Int64(const nlohmann::json& v, int64_t& out) {
    // The library also answers true to is_number_integer for unsigned values, so these are tested
    // first: 9223372036854775808 would otherwise wrap to a negative number.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<int64_t>();
        return true;
    }
    return false;
}

bool Int32(const nlohmann::json& v, int32_t& out) {
    int64_t n = 0;
    if (!Int64(v, n) || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(n);
    return true;
}

bool Bool(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool Float(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool String(const nlohmann::json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool OptionalString(const nlohmann::json& v, std::optional<std::string>& out) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

std::optional<int32_t> IdKey(std::string_view text) {
    int32_t id = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, id);
    // from_chars stops at the first character it cannot use, so "12a" yields 12 with ptr short of
    // the end and is refused. "+5", " 5" and "3000000000" fail through ec.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return id;
}

nlohmann::json ParseBounded(std::string_view text, int maxDepth, bool* cut) {
    using Event = nlohmann::json::parse_event_t;
    bool dropped = false;
    // The parser keeps its own stack on the heap; a container it is told to drop is read
    // through but never built.
    auto keep = [&](int depth, Event event, nlohmann::json&) {
        // With maxDepth 1, the innermost object of {"a":{"b":{}}} sits at depth 2 and is dropped.
        // Scalars pass at any depth, as they add no nesting.
        if (depth <= maxDepth || (event != Event::object_start && event != Event::array_start)) return true;
        dropped = true;
        return false;
    };
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), keep, /*allow_exceptions=*/false);
    if (cut) *cut = dropped;
    return value;
}

}  // namespace vorbel::json_read
