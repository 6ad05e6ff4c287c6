#pragma once
// The process's audio: the back end (chosen on first use) and the clips loaded by asset
// path. With SDL_AUDIODRIVER=dummy, the settings' mute variable set, no device, or no
// device back end installed (headless programs), the null back end is used, so headless
// runs never depend on the wall clock of a sound card.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSystem {
public:
    static AudioSystem& Get();
    ~AudioSystem();

    // The device back end tried on first use; the program installs it (app/Bootstrap).
    void SetDeviceBackend(DeviceAudioMaker make) { makeDevice_ = make; }
    AudioBackend& backend();
    bool headless();
    // Uses the null back end from now on (tests); drops every loaded clip.
    void UseNullBackend();
    // Closes the audio device before the program ends; sound is silent afterwards.
    void Shutdown();

    // A clip by asset path relative to an asset root ("Game/Sounds/button"; ".wav" is
    // added when the path has no extension). Null, logged once, when it cannot be read.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& path);

private:
    AudioSystem() = default;
    void ReleaseClips();

    std::unique_ptr<AudioBackend> backend_;
    DeviceAudioMaker makeDevice_ = nullptr;
    bool headless_ = false;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace engine
