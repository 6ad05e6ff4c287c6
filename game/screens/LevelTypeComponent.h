#pragma once
// Marks a lobby tab with the server list it shows.
#include "engine/scene/Component.h"
#include "game/core/ServerLevelConfig.h"

namespace engine {
class Text;
}

namespace vorbel {

class LevelTypeComponent : public engine::Component {
public:
    LevelType type = LevelType::Recommend;
    engine::Text* lblText = nullptr;
};

// The list's name as logs and analytics write it ("Newest").
const char* LevelTypeName(LevelType type);

}  // namespace vorbel
