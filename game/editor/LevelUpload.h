#pragma once
// Where the try-success dialog hands a tried level for upload: the level service's
// client signs the player in and sends it, with its own notices.
#include <string>

namespace vorbel {

void TryUploadLevel(const std::string& content);

}  // namespace vorbel
