#pragma once
// The promotion host: GET /promo/config answers the folder's config.json and
// GET /promo/images/NAME a file of its images/ folder. Files are read at each request,
// so the folder can change while the server runs. NAME is a plain file name; anything
// that could reach outside images/ answers 404.
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace vorbel::server {

inline constexpr size_t kMaxPromoFileBytes = 8u << 20;

// Letters, digits, '.', '_' and '-', at most 128 of them, not starting with '.'.
bool IsPromoFileName(std::string_view name);
// The bytes of folder/relative when it is a regular file inside the folder (after
// following links) of at most maxBytes; none otherwise.
std::optional<std::string> ReadPromoFile(const std::string& folder, const std::string& relative,
                                         size_t maxBytes = kMaxPromoFileBytes);
// "image/gif" and the like from the name's extension.
const char* PromoContentType(std::string_view name);

void RegisterPromoRoutes(httplib::Server& http, const std::string& folder);

}  // namespace vorbel::server
