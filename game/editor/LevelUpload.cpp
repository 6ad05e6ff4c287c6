/*
 * Passes the level content to the challenge port and, when that returns false, shows the
 * not-available dialog instead.
 */
#include "game/editor/LevelUpload.h"

#include "engine/core/Log.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/DialogPort.h"

namespace vorbel {

void TryUploadLevel(const std::string& content) {
    engine::Log::Info("level upload asked for, " + std::to_string(content.size()) + " bytes of content");
    if (!Challenge().TryUploadLevel(content)) Dialogs().ShowNotAvailable();
}

}  // namespace vorbel
