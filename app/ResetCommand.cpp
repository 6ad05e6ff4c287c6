// `vorbel reset [--yes]`: erases every value in the data folder's key-value store (the
// player profile, the switches, the device id) after asking; --yes does not ask.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/Command.h"
#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/screens/ClearPlayerPreb.h"
#include "game/screens/RegisterStartUp.h"

namespace vorbel::app {
namespace {

bool Confirmed(const std::string& path) {
    std::printf(
        "This erases every value stored in %s: the player's level, diamonds, skins, items and "
        "switches.\nErase them? [y/N] ",
        path.c_str());
    std::fflush(stdout);
    std::string answer;
    if (!std::getline(std::cin, answer)) answer.clear();
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
}

int RunReset(const Args& args) {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    if (!store.isOpen()) {
        std::fprintf(stderr, "vorbel reset: the store %s cannot be opened\n", store.path().c_str());
        return 1;
    }
    if (!HasFlag(args, "--yes") && !Confirmed(store.path())) {
        std::printf("Nothing was erased.\n");
        return 1;
    }
    // The reset tool's own scene erases the store when it starts: one frame runs it.
    RegisterResetScene();
    engine::Engine& engine = engine::Engine::Get();
    if (!engine.scenes().LoadSceneNow(ClearPlayerPreb::kSceneName)) return 1;
    engine.Step(1.0f / 60.0f);
    engine::Node* node = engine.scenes().FindNode(ClearPlayerPreb::kSceneName);
    auto* tool = node ? node->GetComponent<ClearPlayerPreb>() : nullptr;
    if (!tool || !tool->cleared) {
        std::fprintf(stderr, "vorbel reset: the store %s could not be erased\n", store.path().c_str());
        return 1;
    }
    std::printf("Every stored value was erased.\n");
    return 0;
}

const bool registered = RegisterCommand({"reset",
                                         "erases the stored profile and switches (asks first)",
                                         "vorbel reset [--yes]",
                                         {{"--yes"}},
                                         0,
                                         &RunReset});

}  // namespace
}  // namespace vorbel::app
