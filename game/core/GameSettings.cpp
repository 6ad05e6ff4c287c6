/*
 * Fills the engine's settings with the game's names and hands them over.
 */
#include "game/core/GameSettings.h"

#include "game/core/AppConstant.h"

namespace vorbel {

engine::Settings GameEngineSettings() {
    engine::Settings s;
    // Read at the time of the call; GamePrefix may change later.
    s.assetPrefix = AppConstant::GamePrefix;
    s.dataDirVariable = "VORBEL_DATA_DIR";
    s.assetsVariable = "VORBEL_ASSETS";
    s.muteVariable = "VORBEL_NO_AUDIO";
    s.dataFolderName = "vorbel";
    return s;
}

void UseGameEngineSettings() {
    engine::Settings::Use(GameEngineSettings());
}

}  // namespace vorbel
