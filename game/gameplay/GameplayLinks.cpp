/*
 * Holds the process-wide choice of gameplay links and the single dialog table, whose slots start
 * out empty.
 */
#include "game/gameplay/GameplayLinks.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "game/gameplay/GameDialogs.h"
#include "game/gameplay/GameplayLinksStandIn.h"

namespace vorbel {

namespace {

// Null means the defaults are in use. An installed object must outlive its time here.
GameplayLinks* g_links = nullptr;

}  // namespace

GameplayLinks& Links() {
    static StandInGameplayLinks defaults;
    return g_links ? *g_links : defaults;
}

void SetGameplayLinks(GameplayLinks* links) {
    g_links = links;
}

GameDialogs& GameDialogs::Get() {
    static GameDialogs dialogs;
    return dialogs;
}

void LogDialogMissing(const std::string& name) {
    engine::Log::Warning("dialog not available: " + name);
}

}  // namespace vorbel
