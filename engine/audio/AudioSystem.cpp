/*
 * Picks the process's back end the first time one is needed, by a clip load or a question about
 * headlessness, and keeps loaded clips by path. Later calls share that choice until UseNullBackend
 * replaces it. Clips go back to the back end that loaded them before it is dropped.
 */
#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
    static AudioSystem system;
    return system;
}

AudioSystem::~AudioSystem() {
    ReleaseClips();
}

// Needs the back end that loaded the clips to be still in place, so both callers run it before
// backend_ is replaced or destroyed.
void AudioSystem::ReleaseClips() {
    if (backend_)
        for (auto& [path, clip] : clips_)
            if (clip) backend_->Release(*clip);  // a clip that failed to load is kept as none
    clips_.clear();
}

AudioBackend& AudioSystem::backend() {
    if (!backend_) {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        const std::string& mute = Settings::Get().muteVariable;
        // Being set is enough: the variable mutes even with an empty value.
        const bool muted = !mute.empty() && std::getenv(mute.c_str());
        const bool silent = muted || (driver && std::strcmp(driver, "dummy") == 0);
        if (!silent && makeDevice_) backend_ = makeDevice_();
        // Must come before the fallback below, after which backend_ is never null.
        headless_ = !backend_;
        if (!backend_) backend_ = MakeNullAudioBackend();
        Log::Info(std::string("audio: ") + backend_->name() + " back end");
    }
    return *backend_;
}

bool AudioSystem::headless() {
    backend();
    return headless_;
}

void AudioSystem::UseNullBackend() {
    ReleaseClips();
    backend_ = MakeNullAudioBackend();
    headless_ = true;
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& path) {
    std::string key = path;
    if (key.rfind('.') == std::string::npos || key.rfind('.') < key.rfind('/')) key += ".wav";
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;  // null entries: known missing
    std::shared_ptr<AudioClip> clip;
    auto full = Paths::FindAsset(key);
    if (!full) {
        Log::Warning("audio: no sound asset " + key);
    } else {
        clip = std::make_shared<AudioClip>();
        clip->path = key;
        if (!backend().Load(*clip, *full)) {
            Log::Warning("audio: cannot read " + *full);
            clip.reset();
        }
    }
    // Failures are stored as well, so a missing sound is looked up only once.
    clips_[key] = clip;
    return clip;
}

}  // namespace engine
