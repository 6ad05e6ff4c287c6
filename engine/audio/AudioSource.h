#pragma once
// A voice: plays one clip, non-positional, with loop, pitch and volume; can be paused
// and resumed. isPlaying is false once the clip has ended, was stopped, or while paused.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float pitch = 1;
    float volume = 1;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void SetVolume(float v);
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    void Update(float dt) override;
    void OnDestroy() override { Stop(); }

private:
    VoiceHandle voice_ = 0;
    bool paused_ = false;
};

}  // namespace engine
