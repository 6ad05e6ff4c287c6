#pragma once
// The level service's endpoints: the table the game's client uses too.
#include <string_view>

#include "game/core/LevelEndpoints.h"

namespace vorbel::server {

using Endpoint = LevelEndpoint;
using Access = LevelEndpointAccess;
using EndpointInfo = LevelEndpointInfo;
inline constexpr const auto& kEndpoints = kLevelEndpoints;
using vorbel::kModeratorKeyHeader;
inline constexpr std::string_view kChecksumParam = "checksum";

}  // namespace vorbel::server
