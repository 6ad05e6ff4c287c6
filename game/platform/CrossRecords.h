#pragma once
// The promotion configuration as the promotion host sends it, and the record of it kept
// on the device under "CrossNewKey". Readers take what they can use: a key of the wrong
// type is left at its default, an item without a store link or picture is dropped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorbel {

struct CrossItem {
    std::string name;
    std::string google;  // store link on this platform
    std::string ios;
    std::string imageUrl;
    double weight = 0;
};

struct CrossServerCfg {
    bool open = false;
    int32_t level = 0;
    std::vector<CrossItem> apps;
    std::vector<std::string> urls;
};

struct CrossLocalItem {
    bool loaded = false;  // the picture file is present
    std::string url;      // store link
    std::string imageUrl;
    std::string name;
};

struct CrossLocalCfg {
    bool open = false;
    int32_t level = 0;
    std::vector<CrossLocalItem> items;
    std::vector<std::string> urls;
};

// None when the text is not a JSON object.
std::optional<CrossServerCfg> ParseCrossServerCfg(const std::string& text);
std::optional<CrossLocalCfg> ParseCrossLocalCfg(const std::string& text);
std::string CrossLocalCfgJson(const CrossLocalCfg& cfg);

// An image address as given by the configuration, resolved against the configuration's
// own address ("images/a.gif" next to "http://host/promo/config"); "" when the result is
// not an http or https address.
std::string ResolveCrossUrl(const std::string& configUrl, const std::string& reference);

}  // namespace vorbel
