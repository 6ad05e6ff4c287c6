/*
 * Serves a promo configuration and its images over HTTP from one folder on disk. A route handler
 * builds a relative path, ReadPromoFile() resolves it and reads the bytes, and a path that yields
 * none is answered with 404. Image names pass IsPromoFileName() first.
 */
#include "server/PromoFiles.h"

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vorbel::server {
namespace fs = std::filesystem;

// Without slashes or a leading dot, a name can be neither a path, nor "..", nor a hidden file.
bool IsPromoFileName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

std::optional<std::string> ReadPromoFile(const std::string& folder, const std::string& relative,
                                         size_t maxBytes) {
    std::error_code ec;
    // canonical resolves links and fails on a missing path, so both sides are compared as real
    // locations.
    const fs::path root = fs::canonical(folder, ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::canonical(root / relative, ec);
    if (ec) return std::nullopt;
    // A link inside the folder must not lead out of it.
    const auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    // Compared by path component, not by text: /srv/promo-old does not count as inside /srv/promo.
    if (rootEnd != root.end()) return std::nullopt;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const auto size = fs::file_size(file, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checked again because the file may have grown since its size was read.
    if (bytes.size() > maxBytes) return std::nullopt;
    return bytes;
}

// The match is case-sensitive, so "A.PNG" falls through to application/octet-stream.
const char* PromoContentType(std::string_view name) {
    auto endsWith = [name](std::string_view suffix) {
        return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    };
    if (endsWith(".gif")) return "image/gif";
    if (endsWith(".png")) return "image/png";
    if (endsWith(".jpg") || endsWith(".jpeg")) return "image/jpeg";
    if (endsWith(".webp")) return "image/webp";
    if (endsWith(".json")) return "application/json";
    return "application/octet-stream";
}

// The handlers copy folder because they run after this function has returned.
void RegisterPromoRoutes(httplib::Server& http, const std::string& folder) {
    http.Get("/promo/config", [folder](const httplib::Request&, httplib::Response& res) {
        if (auto bytes = ReadPromoFile(folder, "config.json")) {
            res.set_content(std::move(*bytes), "application/json");
        } else {
            res.status = 404;
        }
    });
    http.Get(R"(/promo/images/([^/]+))", [folder](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        std::optional<std::string> bytes;
        if (IsPromoFileName(name)) bytes = ReadPromoFile(folder, "images/" + name);
        if (!bytes) {
            res.status = 404;
            return;
        }
        res.set_content(std::move(*bytes), PromoContentType(name));
    });
}

}  // namespace vorbel::server
