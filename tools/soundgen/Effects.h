// The recipes of every sound effect the game plays.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct Effect {
    std::string name;  // file name without ".wav"
    Buffer samples;    // normalised, faded
};

std::vector<Effect> makeEffects();

}  // namespace soundgen
