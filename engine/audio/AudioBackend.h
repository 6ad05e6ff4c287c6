#pragma once
// Where voices are actually played. A device back end (SDL2_mixer's, in a library of its
// own, which the program installs) plays through a sound card; the null back end (no
// device, or SDL_AUDIODRIVER=dummy) plays nothing but keeps each voice "playing" for its
// clip's length, counted in frame time, so what a voice does stays observable in headless
// runs and tests.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
    std::string path;
    float seconds = 0;      // length at pitch 1
    void* chunk = nullptr;  // the mixer's sample data (mixer back end only)
};

using VoiceHandle = uint64_t;  // 0 = no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Reads the clip's samples (or just its length); false when the file is unusable.
    virtual bool Load(AudioClip& clip, const std::string& fullPath) = 0;
    virtual void Release(AudioClip& clip) = 0;
    // Starts a voice; 0 when it cannot play (no free channel, no samples).
    virtual VoiceHandle Start(const AudioClip& clip, bool loop, float pitch, float volume) = 0;
    virtual void Stop(VoiceHandle voice) = 0;
    virtual void Pause(VoiceHandle voice) = 0;
    virtual void Resume(VoiceHandle voice) = 0;
    virtual void SetVolume(VoiceHandle voice, float volume) = 0;
    virtual bool IsPlaying(VoiceHandle voice) const = 0;
    // The voice's share of frame time (the null back end's clock).
    virtual void Advance(VoiceHandle /*voice*/, float /*seconds*/) {}
};

std::unique_ptr<AudioBackend> MakeNullAudioBackend();
// Makes a back end that plays through a sound device; null when no device can be opened.
using DeviceAudioMaker = std::unique_ptr<AudioBackend> (*)();

}  // namespace engine
