/*
 * Checks URL prefixes, words failures and encodes form fields, keeping no state between calls;
 * EncodeForm is declared in HttpClient.h, the rest in HttpCommon.h.
 */
#include "engine/net/HttpCommon.h"

#include <cctype>
#include <string_view>

#include "engine/net/HttpClient.h"

namespace engine::net {

bool HasWebScheme(const std::string& url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        // The cast matters for bytes above 127: as negative chars they would be undefined input to
        // std::tolower.
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

std::string TooLargeError(size_t maxResponseBytes) {
    return "response larger than " + std::to_string(maxResponseBytes) + " bytes";
}

std::string StatusError(int status, const std::string& reason) {
    return "HTTP " + std::to_string(status) + (reason.empty() ? "" : " " + reason);
}

std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto encode = [](std::string& out, const std::string& text) {
        // Goes byte by byte, so a space becomes %20 and a UTF-8 "é" becomes %C3%A9. As unsigned, c
        // >> 4 stays within 0..15, a valid index into kHex.
        for (unsigned char c : text) {
            const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even an empty field has left its "=", so two empty fields give "=&=".
        if (!out.empty()) out += '&';
        encode(out, name);
        out += '=';
        encode(out, value);
    }
    return out;
}

}  // namespace engine::net
