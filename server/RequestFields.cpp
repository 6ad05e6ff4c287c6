#include "server/RequestFields.h"

#include <limits>

namespace vorbel::server {

using nlohmann::json;

std::optional<RequestFields> RequestFields::Parse(std::string_view body) {
    json root = json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    return RequestFields(std::move(root));
}

const json* RequestFields::Find(const char* key) const {
    auto it = root_.find(key);
    if (it == root_.end() || it->is_null()) return nullptr;
    return &*it;
}

bool RequestFields::Fail(const char* key, const char* expected) {
    problem_ = std::string(key) + ": expected " + expected;
    return false;
}

bool RequestFields::ToInt(const json& v, int64_t& out) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(kMax)) return false;
        out = static_cast<int64_t>(v.get<uint64_t>());
        return true;
    }
    if (!v.is_number_integer()) return false;
    const int64_t n = v.get<int64_t>();
    if (n < kMin || n > kMax) return false;
    out = n;
    return true;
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
    return !v || ToInt(*v, out) || Fail(key, "a 32-bit integer");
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
    out.clear();
    out.reserve(v->size());
    for (const json& item : *v) {
        int64_t n = 0;
        if (!ToInt(item, n)) return Fail(key, "a list of 32-bit integers");
        out.push_back(n);
    }
    return true;
}

}  // namespace vorbel::server
