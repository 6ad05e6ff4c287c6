#pragma once
// Endpoints of the level service and the signing of its requests.
#include <string>
#include <string_view>

namespace vorbel {

enum class ProtocolName : int {
    LOGIN = 4,
    UPLOAD_LEVEL = 5,
    FETCH_LEVELS = 6,
    FETCH_MY_LEVELS = 7,
    FEED_BACK_LEVEL = 8,
    CHALLENGE_COUNT = 9,
    WIN_COUNT = 10,
    REVIEW_LEVELS = 11,
    REVIEW = 12,
    RECOMMEND = 13,
    DELETE = 14,
    EDIT_LEVEL = 15,
    FIX_WINRATE = 16,
    FIX_LIKERATE = 17,
    CANCEL_RECOMMEND = 18,
};

std::string_view ProtocolPath(ProtocolName name);

// Moderation calls send the moderator key in this header.
inline constexpr std::string_view kModeratorKeyHeader = "X-Moderator-Key";

// `url` with "?checksum=" (or "&checksum=" when it already has a query) and the
// SHA-1 of `body` followed by `secret`.
std::string SignUrl(const std::string& url, std::string_view body, std::string_view secret);

// The sign-in body's checksum: SHA-1 of the device id followed by the application secret.
std::string LoginChecksum(std::string_view deviceId, std::string_view appSecret);

}  // namespace vorbel
