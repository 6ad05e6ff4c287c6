#pragma once
// Where the try-success dialog hands a tried level for upload. The level client will
// sign in and send it; until it is part of the game, the player is told plainly that
// uploading is not available.
#include <string>

namespace vorbel {

inline constexpr const char* kUploadNotAvailable = "Uploading levels is not available yet.";

void TryUploadLevel(const std::string& content);

}  // namespace vorbel
