#pragma once
// The signing of the level service's requests (its endpoints are kLevelEndpoints).
#include <string>
#include <string_view>

#include "game/core/LevelEndpoints.h"

namespace vorbel {

// `url` with "?checksum=" (or "&checksum=" when it already has a query) and the
// SHA-1 of `body` followed by `secret`.
std::string SignUrl(const std::string& url, std::string_view body, std::string_view secret);

// The sign-in body's checksum: SHA-1 of the device id followed by the application secret.
std::string LoginChecksum(std::string_view deviceId, std::string_view appSecret);

}  // namespace vorbel
