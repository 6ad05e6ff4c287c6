/*
 * Plays one clip at a time as a single voice on the current audio back end. A voice_ of 0 means
 * there is none, and pausing, resuming or stopping then does nothing.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioSource::Play() {
    // Without this a second Play() would lose the handle of a voice still sounding.
    Stop();
    if (!clip) return;
    voice_ = AudioSystem::Get().backend().Start(*clip, loop, pitch, volume);
}

void AudioSource::Stop() {
    if (voice_) AudioSystem::Get().backend().Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    if (!voice_ || paused_) return;
    AudioSystem::Get().backend().Pause(voice_);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!voice_ || !paused_) return;
    AudioSystem::Get().backend().Resume(voice_);
    paused_ = false;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice_) AudioSystem::Get().backend().SetVolume(voice_, v);
}

bool AudioSource::isPlaying() const {
    // voice_ stays set after a clip runs out, so the back end has the last word.
    return voice_ && AudioSystem::Get().backend().IsPlaying(voice_);
}

void AudioSource::Update(float) {
    // Sound runs on in real time while the game's time scale stands still.
    if (voice_) AudioSystem::Get().backend().Advance(voice_, Engine::Get().time().unscaledDeltaTime);
}

}  // namespace engine
