#include "game/screens/ContactMail.h"

#include <cstdlib>
#include <fstream>

namespace vorbel {

namespace {

// The part of a POSIX locale name ("en_GB.UTF-8@euro") between start and one of the stops.
std::string LocalePart(const std::string& locale, char start, const char* stops) {
    size_t from = 0;
    if (start) {
        from = locale.find(start);
        if (from == std::string::npos) return "";
        ++from;
    }
    size_t to = locale.find_first_of(stops, from);
    return locale.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::string EnvLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "";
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
    return code.empty() || code == "C" || code == "POSIX" ? "English" : code;
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

DeviceFacts ReadDeviceFacts(const std::string& version) {
    DeviceFacts f;
    f.version = version;
    std::string locale = EnvLocale();
    f.language = LanguageName(LocalePart(locale, 0, "_.@"));
    f.region = LocalePart(locale, '_', ".@");
    f.model = FirstLine("/sys/class/dmi/id/product_name");
    if (f.model.empty()) f.model = "Linux desktop";
    return f;
}

std::string ContactSubject(const std::string& appName, const std::string& feedbackTitle) {
    return appName + " " + feedbackTitle;
}

std::string ContactBody(const DeviceFacts& facts) {
    std::string body = "My problem/suggestion is:";
    body.append(10, '\n');
    body += "Please don't delete the important info below!";
    body += "\nVersion=" + facts.version + "\n";
    body += "Language=" + facts.language + "\n";
    body += "Region=" + facts.region + "\n";
    body += "Model=" + facts.model + "\n";
    return body;
}

}  // namespace vorbel
