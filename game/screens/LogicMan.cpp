/*
 * Loads the configuration tables and then the player data, on the first call only.
 */
#include "game/screens/LogicMan.h"

#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"

namespace vorbel {

void LogicMan::StartGame() {
    if (started) return;
    started = true;
    ConfigMan::Instance().Reload();
    PlayerMan::Instance().InitData();
}

}  // namespace vorbel
