#include "game/editor/LevelUpload.h"

#include "engine/core/Log.h"
#include "game/shell/NoticeComponent.h"

namespace vorbel {

void TryUploadLevel(const std::string& content) {
    engine::Log::Info("level upload asked for, " + std::to_string(content.size()) + " bytes of content");
    NoticeComponent::CreateAndPopYes(kUploadNotAvailable, nullptr);
}

}  // namespace vorbel
