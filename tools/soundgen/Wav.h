// Writes 16-bit mono PCM WAV files.
#pragma once

#include <string>

#include "Synth.h"

namespace soundgen {

bool writeWav(const std::string& path, const Buffer& samples);

}  // namespace soundgen
