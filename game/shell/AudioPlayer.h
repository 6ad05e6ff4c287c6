#pragma once
// Sound effects by name, music tracks, and vibrations through the host, each gated by
// its switch in the key-value store ("effect_on", "music_on", "vibrate_on"; 1 = on,
// absent = on). Every voice is a node kept across scene loads carrying an AudioData
// tag with "Sounds/" + its name.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "game/core/NodeSingleton.h"

namespace vorbel {

// The name a voice was made for ("Sounds/button").
class AudioData : public engine::Component {
public:
    std::string name;
};

class AudioPlayer : public NodeSingleton<AudioPlayer> {
public:
    static inline const std::string AUDIO_PREFIX = "Sounds/";

    void PlayEffectByKey(const std::string& name) { PlayEffectByKey(name, false, 1, 1); }
    void PlayEffectByKey(const std::string& name, bool loop, float pitch, float volume);
    bool IsPlayingEffect(const std::string& name) const;
    void StopEffectByKey(const std::string& name, bool all);
    void StopAllEffects();

    void PlayMusicByKey(const std::string& name, bool loop);
    bool IsMusicPlaying() const;
    void StopMusic(const std::string& name);
    void StopMusics();
    void PauseMusics();
    void ResumeMusics();

    // Forgets every effect voice without stopping it; the voices release themselves
    // when they end.
    void ClearAll();
    void ClearMusic(const std::string&) {}
    void ClearEffect(const std::string&) {}

    bool IsEffectOn() const;
    bool IsMusicOn() const;
    bool IsVibrateOn() const;
    void SetEffectOn(bool on);
    void SetMusicOn(bool on);
    void SetVibrateOn(bool on);

    void VibrateShort();
    void VibrateLong();
    void Vibrate(const std::string& name);

    // Drops finished effect voices, newest first.
    void Update(float dt) override;

    // Oldest first.
    std::vector<engine::Ref<engine::AudioSource>> effects;
    std::vector<engine::Ref<engine::AudioSource>> musics;

private:
    engine::AudioSource* MakeVoice(const std::string& name, bool loop, float pitch, float volume, bool music);
};

// Releases a voice that nobody tracks any more once it has ended.
class AudioVoiceReaper : public engine::Component {
public:
    void Update(float dt) override;
};

}  // namespace vorbel
