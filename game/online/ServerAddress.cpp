/*
 * Splits an address text into url and port and decides whether it replaces the server table's
 * entry. ServiceEndpoint looks the address up again on each call, first in the stored override and
 * then in the environment, so a new override takes effect with the next call. A text that does not
 * parse falls back to the table and is logged once per process.
 */
#include "game/online/ServerAddress.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"

namespace vorbel {

namespace {

std::string& Override() {
    static std::string address;
    return address;
}

bool AllDigits(const std::string& s) {
    // At most five digits keep the later atoi within int; the range check there then turns away
    // values such as 0 or 70000.
    if (s.empty() || s.size() > 5) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::optional<ServerHttpConfig> ParseServerUrl(const std::string& address) {
    std::string scheme;
    std::string defaultPort;
    if (address.rfind("http://", 0) == 0) {
        scheme = "http://";
        defaultPort = "80";
    } else if (address.rfind("https://", 0) == 0) {
        scheme = "https://";
        defaultPort = "443";
    } else {
        return std::nullopt;
    }
    std::string rest = address.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.empty() || rest.find_first_of("/?#@ ") != std::string::npos) return std::nullopt;
    ServerHttpConfig c;
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos) {
        c.url = scheme + rest;
        c.port = defaultPort;
    } else {
        std::string port = rest.substr(colon + 1);
        if (colon == 0 || !AllDigits(port) || std::atoi(port.c_str()) < 1 || std::atoi(port.c_str()) > 65535)
            return std::nullopt;
        c.url = scheme + rest.substr(0, colon);
        c.port = port;
    }
    return c;
}

void SetServerUrlOverride(std::string address) {
    Override() = std::move(address);
}

ServerHttpConfig ServiceEndpoint(const ServerHttpConfig& fromTable) {
    std::string address = Override();
    if (address.empty()) {
        const char* env = std::getenv("VORBEL_SERVER_URL");
        if (env) address = env;
    }
    if (address.empty()) return fromTable;
    std::optional<ServerHttpConfig> given = ParseServerUrl(address);
    if (!given) {
        static bool warned = false;
        if (!warned)
            engine::Log::Warning("level service address '" + address +
                                 "' is not http(s)://host:port; using the server table");
        warned = true;
        return fromTable;
    }
    // ParseServerUrl does not set the secret, so it is carried over from the table.
    given->secret = fromTable.secret;
    return *given;
}

}  // namespace vorbel
