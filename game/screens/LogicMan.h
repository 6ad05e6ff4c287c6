#pragma once
// The data layer's start: the configuration tables, the player profile and the reward
// manager, once per process however many scenes ask for it.
#include "game/core/NodeSingleton.h"

namespace vorbel {

class LogicMan : public NodeSingleton<LogicMan> {
public:
    void StartGame();

    bool started = false;
};

}  // namespace vorbel
