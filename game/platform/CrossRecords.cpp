/*
 * Converts between JSON text and the promotion records, and resolves picture addresses. Both
 * parsers go through Object, which yields a value just for a JSON object, and then read the fields
 * with small helpers that fall back to a default on a missing key or wrong type. One bad field
 * therefore does not discard the rest. CrossLocalCfgJson writes the key names that
 * ParseCrossLocalCfg reads, so a name changed in one has to change in the other.
 */
#include "game/platform/CrossRecords.h"

#include <nlohmann/json.hpp>

namespace vorbel {
namespace {

using nlohmann::json;

std::string Text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Flag(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Clamps to 0..1000000 while the value is still 64 bits wide, so the narrowing cannot wrap: -5
// becomes 0 and 5000000000 becomes 1000000. A fraction such as 3.5 is not an integer in JSON terms
// and gives 0.
int32_t Level(const json& object) {
    auto it = object.find("level");
    if (it == object.end() || !it->is_number_integer()) return 0;
    const int64_t v = it->get<int64_t>();
    return v < 0 ? 0 : v > 1000000 ? 1000000 : static_cast<int32_t>(v);
}

std::vector<std::string> Texts(const json& object, const char* key) {
    std::vector<std::string> out;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    for (const json& v : *it) {
        // Entries that are not strings are skipped, so the result may be shorter than the array.
        if (v.is_string()) out.push_back(v.get<std::string>());
    }
    return out;
}

std::optional<json> Object(const std::string& text) {
    // With exceptions off, malformed text comes back as a discarded value, which the next line
    // turns into none.
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    return root;
}

}  // namespace

std::optional<CrossServerCfg> ParseCrossServerCfg(const std::string& text) {
    auto root = Object(text);
    if (!root) return std::nullopt;
    CrossServerCfg cfg;
    cfg.open = Flag(*root, "open");
    cfg.level = Level(*root);
    if (auto apps = root->find("apps"); apps != root->end() && apps->is_array()) {
        for (const json& a : *apps) {
            if (!a.is_object()) continue;
            CrossItem item{Text(a, "name"), Text(a, "google"), Text(a, "ios"), Text(a, "imageUrl"), 0};
            if (auto w = a.find("weight"); w != a.end() && w->is_number()) item.weight = w->get<double>();
            // The store link tested is the google one; an item that has just an ios link is
            // dropped.
            if (item.google.empty() || item.imageUrl.empty()) continue;
            cfg.apps.push_back(std::move(item));
        }
    }
    cfg.urls = Texts(*root, "urls");
    return cfg;
}

std::optional<CrossLocalCfg> ParseCrossLocalCfg(const std::string& text) {
    auto root = Object(text);
    if (!root) return std::nullopt;
    CrossLocalCfg cfg;
    cfg.open = Flag(*root, "open");
    cfg.level = Level(*root);
    if (auto items = root->find("items"); items != root->end() && items->is_array()) {
        for (const json& i : *items) {
            if (!i.is_object()) continue;
            CrossLocalItem item{Flag(i, "loaded"), Text(i, "url"), Text(i, "imageUrl"), Text(i, "name")};
            if (item.url.empty() || item.imageUrl.empty()) continue;
            cfg.items.push_back(std::move(item));
        }
    }
    cfg.urls = Texts(*root, "urls");
    return cfg;
}

std::string CrossLocalCfgJson(const CrossLocalCfg& cfg) {
    // Keys in their declared order.
    using ordered = nlohmann::ordered_json;
    ordered items = ordered::array();
    for (const CrossLocalItem& i : cfg.items) {
        ordered item;
        item["loaded"] = i.loaded;
        item["url"] = i.url;
        item["imageUrl"] = i.imageUrl;
        item["name"] = i.name;
        items.push_back(std::move(item));
    }
    ordered root;
    root["open"] = cfg.open;
    root["level"] = cfg.level;
    root["items"] = std::move(items);
    root["urls"] = cfg.urls;
    // The replace handler puts a substitute character in place of invalid UTF-8, where the default
    // handler would throw and the record would not be saved.
    return root.dump(-1, ' ', false, ordered::error_handler_t::replace);
}

std::string ResolveCrossUrl(const std::string& configUrl, const std::string& reference) {
    auto isWeb = [](const std::string& url) {
        return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    };
    if (reference.empty()) return {};
    if (isWeb(reference)) return reference;
    // Refuses other schemes and references that start with "//", and any relative reference when
    // the configuration's own address is not a web address.
    if (reference.find("://") != std::string::npos || reference.rfind("//", 0) == 0 || !isWeb(configUrl))
        return {};
    const size_t hostStart = configUrl.find("://") + 3;
    // Searching from behind "://" skips the scheme's own slashes. If there is no path the result
    // is npos, and the origin below becomes the whole address.
    const size_t pathStart = configUrl.find('/', hostStart);
    const std::string origin = configUrl.substr(0, pathStart);
    if (reference.front() == '/') return origin + reference;
    if (pathStart == std::string::npos) return origin + "/" + reference;
    // The query and fragment go first, because a slash inside them would mislead rfind. For the
    // path /promo/config?from=a/b and the reference img/x.gif, the cut leaves /promo/config, the
    // last slash leaves /promo/, and the result ends in /promo/img/x.gif.
    std::string base = configUrl.substr(0, configUrl.find_first_of("?#", pathStart));
    return base.substr(0, base.rfind('/') + 1) + reference;
}

}  // namespace vorbel
