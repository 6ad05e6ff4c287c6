#pragma once
// Voices played through SDL2_mixer: the device back end of the desktop and web programs
// (library vorbel_engine_audio_mixer), installed with AudioSystem::SetDeviceBackend.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Null when no device can be opened.
std::unique_ptr<AudioBackend> MakeMixerAudioBackend();

}  // namespace engine
