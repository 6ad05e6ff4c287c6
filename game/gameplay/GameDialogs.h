#pragma once
// The dialogs the play scene opens, as slots that forward to the dialog port. A
// temporary adapter: it goes once the play scene calls the dialog port directly.
#include <functional>
#include <string>

#include "game/gameplay/GameplayLinks.h"

namespace vorbel {

struct GameDialogs {
    // VorbelSuccessComponent.CreateAndPop(levelId, hasReward, isChallenge, count, c)
    std::function<void(int levelId, bool hasReward, bool isChallenge, int count, std::function<void()> c)>
        success;
    // VorbelFailComponent.CreateAndPop(levelId, hasThorn, restart, itemCallback)
    std::function<void(int levelId, bool hasThorn, std::function<void()> restart,
                       std::function<void(ItemType item)> itemCallback)>
        fail;
    // PauseComponent.CreateAndPop(resume, restart)
    std::function<void(std::function<void()> resume, std::function<void()> restart)> pause;
    // VorbelRateComponent.CreateAndPop()
    std::function<void()> rate;
    // NetworkCheckComponent.CreateAndPop()
    std::function<void()> networkCheck;
    // VorbelHelpComponent.CreateAndPop(page)
    std::function<void(int page)> help;
    // SettingComponent.CreateAndPop() / VorbelDebugComponent.CreateAndPop()
    std::function<void()> setting;
    std::function<void()> debug;
    // VorbelStoreComponent.CreateAndPop(kind)
    std::function<void(ItemType kind)> store;
    // A short notice (tip) with a text, e.g. when a level cannot be opened.
    std::function<void(const std::string& text)> notice;

    static GameDialogs& Get();
};

// Logs the missing dialog; used by the scene when a hook is empty.
void LogDialogMissing(const std::string& name);

}  // namespace vorbel
