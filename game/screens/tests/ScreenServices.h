#pragma once
// The game's own services behind their ports, as the program installs them, for the
// tests that play through the real screens. Restored when the test ends.
#include "game/core/Service.h"
#include "game/data/ProfileService.h"
#include "game/platform/HostService.h"
#include "game/progression/GameMan.h"
#include "game/screens/ScreenDialogs.h"

namespace vorbel {

class ScreenServices {
    static ProgressionPort& Progress() { return GameMan::Instance(); }

    ScopedService<HostPort> host_{HostService::Get()};
    ScopedService<ProfilePort> profile_{ProfileService::Get()};
    ScopedService<DialogPort> dialogs_{ScreenDialogs::Get()};
    ScopedService<ProgressionPort> progression_{&ScreenServices::Progress};
};

}  // namespace vorbel
