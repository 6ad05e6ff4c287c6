/*
 * Splits a POSIX locale name into language and region and adds the machine's product name as the
 * model. MakeDeviceLocale works from its two arguments alone, while ReadDeviceLocale feeds it the
 * environment and a system file. CurrentDeviceLocale keeps the first reading for the life of the
 * process, so later changes to the environment are not seen there.
 */
#include "game/platform/DeviceLocale.h"

#include <cstdlib>
#include <fstream>

namespace vorbel {

namespace {

// The part of a locale name after `start` (from the beginning when 0) up to one of `stops`.
std::string LocalePart(const std::string& locale, char start, const char* stops) {
    // For "en_GB.UTF-8" with start '_', find gives 2, from becomes 3 and the stop is at 5, so the
    // result is "GB".
    size_t from = 0;
    if (start) {
        from = locale.find(start);
        if (from == std::string::npos) return "";
        ++from;
    }
    const size_t to = locale.find_first_of(stops, from);
    return locale.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::string LanguageName(const std::string& code) {
    static const struct {
        const char* code;
        const char* name;
    } kNames[] = {{"en", "English"},  {"de", "German"},     {"fr", "French"},  {"es", "Spanish"},
                  {"it", "Italian"},  {"pt", "Portuguese"}, {"nl", "Dutch"},   {"ru", "Russian"},
                  {"ja", "Japanese"}, {"ko", "Korean"},     {"zh", "Chinese"}, {"pl", "Polish"},
                  {"tr", "Turkish"},  {"sv", "Swedish"}};
    for (const auto& n : kNames)
        if (code == n.code) return n.name;
    // A code outside the table is passed on as it is; "C.UTF-8" arrives here as "C" and counts as
    // English.
    return code.empty() || code == "C" || code == "POSIX" ? "English" : code;
}

std::string EnvLocale() {
    // A variable set to an empty string counts as unset, so the search goes on to the next name.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "";
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // A file that cannot be read leaves the line empty, which MakeDeviceLocale turns into its
    // default model.
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

DeviceLocale MakeDeviceLocale(const std::string& locale, const std::string& productName) {
    DeviceLocale d;
    d.language = LanguageName(LocalePart(locale, 0, "_.@"));
    d.region = LocalePart(locale, '_', ".@");
    d.model = productName.empty() ? "Linux desktop" : productName;
    return d;
}

DeviceLocale ReadDeviceLocale() {
    return MakeDeviceLocale(EnvLocale(), FirstLine("/sys/class/dmi/id/product_name"));
}

const DeviceLocale& CurrentDeviceLocale() {
    static const DeviceLocale device = ReadDeviceLocale();
    return device;
}

}  // namespace vorbel
