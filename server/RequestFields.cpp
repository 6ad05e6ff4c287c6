/*
 * Parses a request body once into a JSON object and then hands out its fields by type. Parse is
 * the way in; the readers look a key up through Find, leave the caller's variable alone when it
 * gives null, and otherwise check the value before storing it. A failed check stores a message
 * that starts with the key, which stays until a later failure replaces it.
 */
#include "server/RequestFields.h"

#include <cmath>
#include <limits>

namespace vorbel::server {

using nlohmann::json;

std::optional<RequestFields> RequestFields::Parse(std::string_view body, std::string* problem) {
    const auto refuse = [problem](const char* why) -> std::optional<RequestFields> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    json root;
    try {
        root = json::parse(body.begin(), body.end());
    } catch (const json::out_of_range&) {
        return refuse("number out of range");  // e.g. 1e400, which no double holds
    } catch (const json::exception&) {
        return refuse("body is not JSON");
    }
    if (!root.is_object()) return refuse("body is not a JSON object");
    return RequestFields(std::move(root));
}

// Missing and null look the same to the readers. The pointer leads into root_, so it lives only as
// long as this object.
const json* RequestFields::Find(const char* key) const {
    auto it = root_.find(key);
    if (it == root_.end() || it->is_null()) return nullptr;
    return &*it;
}

bool RequestFields::Fail(const char* key, const char* expected) {
    problem_ = std::string(key) + ": expected " + expected;
    return false;
}

const char* RequestFields::ToInt(const json& v, int64_t& out) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr const char* kOutOfRange = "number out of range";
    // Unsigned values come first: read as int64_t, 18446744073709551615 would turn into -1 and
    // pass the range check below.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(kMax)) return kOutOfRange;
        out = static_cast<int64_t>(v.get<uint64_t>());
        return "";
    }
    if (v.is_number_float()) {
        // Integers beyond 64 bits arrive as doubles; a whole one is a range error.
        const double d = v.get<double>();
        return d == std::floor(d) ? kOutOfRange : "expected a 32-bit integer";
    }
    if (!v.is_number_integer()) return "expected a 32-bit integer";
    const int64_t n = v.get<int64_t>();
    if (n < kMin || n > kMax) return kOutOfRange;
    out = n;
    return "";
}

bool RequestFields::String(const char* key, std::string& out) {
    const json* v = Find(key);
    if (!v) return true;
    if (!v->is_string()) return Fail(key, "a string");
    out = v->get<std::string>();
    return true;
}

bool RequestFields::Int(const char* key, int64_t& out) {
    const json* v = Find(key);
    if (!v) return true;
    const char* problem = ToInt(*v, out);
    if (*problem == '\0') return true;
    problem_ = std::string(key) + ": " + problem;
    return false;
}

bool RequestFields::Bool(const char* key, bool& out) {
    const json* v = Find(key);
    if (!v) return true;
    if (!v->is_boolean()) return Fail(key, "true or false");
    out = v->get<bool>();
    return true;
}

bool RequestFields::IntList(const char* key, std::vector<int64_t>& out) {
    const json* v = Find(key);
    if (!v) return true;
    if (!v->is_array()) return Fail(key, "a list of integers");
    // A list that fails midway leaves `out` with the items before the bad one: [1, 2, "x"] fails
    // with 1 and 2 stored.
    out.clear();
    out.reserve(v->size());
    for (const json& item : *v) {
        int64_t n = 0;
        if (const char* problem = ToInt(item, n); *problem != '\0') {
            // For an item that is no number the wording names the list instead of a 32-bit
            // integer; 1.5 keeps ToInt's text.
            problem_ = std::string(key) + ": " + (item.is_number() ? problem : "expected a list of integers");
            return false;
        }
        out.push_back(n);
    }
    return true;
}

}  // namespace vorbel::server
