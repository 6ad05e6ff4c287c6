#pragma once
// The length of a PCM WAV file, read from its headers alone (the silent back end's clock).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Seconds of sound in a RIFF WAVE file of integer or float PCM: the whole sample frames
// in its data chunk (cut to the bytes the file holds) over its rate. None when the file
// is not such a WAV.
std::optional<float> WavSeconds(std::string_view bytes);
std::optional<float> WavSeconds(const std::string& path);

}  // namespace engine
