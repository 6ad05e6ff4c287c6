#pragma once
// The store's in-app review flow.
#include "game/core/NodeSingleton.h"

namespace vorbel {

class RateManager : public NodeSingleton<RateManager> {
public:
    // Asks the host for its review flow; the host never says whether it was shown, so
    // this is always true.
    bool LaunchAppReview();
};

}  // namespace vorbel
