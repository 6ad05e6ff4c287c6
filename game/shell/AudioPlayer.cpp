/*
 * Plays named sounds by building one node per voice, tagged with its prefixed name, and keeping a
 * reference to it in a list for effects or one for music. Lookups by name go through that tag.
 * Stopping an effect leaves its node for a later Update to destroy, while stopping music destroys
 * the node at once. The switches are read from the store when a sound is asked for, so changing
 * one does not touch voices already playing.
 */
#include "game/shell/AudioPlayer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/AppConstant.h"
#include "game/core/ports/HostPort.h"

namespace vorbel {

namespace {
bool SwitchOn(const char* key) {
    return engine::KeyValueStore::Default().GetInt(key, 1) == 1;
}
void SetSwitch(const char* key, bool on) {
    engine::KeyValueStore::Default().SetInt(key, on ? 1 : 0);
}

// The reference turns null once its voice is gone, so a dead voice matches no name.
bool IsNamed(const engine::Ref<engine::AudioSource>& voice, const std::string& tagName) {
    engine::AudioSource* v = voice.get();
    if (!v) return false;
    AudioData* data = v->node()->GetComponent<AudioData>();
    return data && data->name == tagName;
}

void DestroyVoice(engine::AudioSource* v) {
    if (!v) return;
    v->Stop();
    engine::Node::Destroy(v->node());
}
}  // namespace

engine::AudioSource* AudioPlayer::MakeVoice(const std::string& name, bool loop, float pitch, float volume,
                                            bool music) {
    std::string tagName = AUDIO_PREFIX + name;
    auto owned = std::make_unique<engine::Node>(tagName);
    // Taken before the move below, which leaves owned empty.
    engine::Node* n = owned.get();
    // Music voices hang under the player's node; effect voices are roots of their own.
    if (music)
        node()->AddChild(std::move(owned));
    else
        engine::Engine::Get().scenes().persistent().AddRoot(std::move(owned));
    n->AddComponent<AudioData>()->name = tagName;
    auto* voice = n->AddComponent<engine::AudioSource>();
    // The title's prefix goes into the clip path only: with "Vorbel/", button loads from
    // "Vorbel/Sounds/button" but is tagged "Sounds/button".
    voice->clip = engine::AudioSystem::Get().LoadClip(AppConstant::GamePrefix + tagName);
    voice->loop = loop;
    voice->pitch = pitch;
    voice->volume = volume;
    voice->Play();
    return voice;
}

void AudioPlayer::PlayEffectByKey(const std::string& name, bool loop, float pitch, float volume) {
    if (!IsEffectOn()) return;
    effects.emplace_back(MakeVoice(name, loop, pitch, volume, false));
}

// The newest voice of that name decides; older ones are not asked.
bool AudioPlayer::IsPlayingEffect(const std::string& name) const {
    std::string tagName = AUDIO_PREFIX + name;
    for (auto it = effects.rbegin(); it != effects.rend(); ++it)
        if (IsNamed(*it, tagName)) return (*it)->isPlaying();
    return false;
}

// Without all, only the oldest listed voice of that name is stopped.
void AudioPlayer::StopEffectByKey(const std::string& name, bool all) {
    std::string tagName = AUDIO_PREFIX + name;
    for (auto& voice : effects) {
        if (!IsNamed(voice, tagName)) continue;
        voice->Stop();
        if (!all) return;
    }
}

void AudioPlayer::StopAllEffects() {
    for (auto& voice : effects)
        if (voice) voice->Stop();
}

void AudioPlayer::PlayMusicByKey(const std::string& name, bool loop) {
    if (!IsMusicOn()) return;
    musics.emplace_back(MakeVoice(name, loop, 1, 0.3f, true));
}

// False with the switch off, even if a track started earlier is still sounding.
bool AudioPlayer::IsMusicPlaying() const {
    if (!IsMusicOn()) return false;
    for (auto& voice : musics)
        if (voice && voice->isPlaying()) return true;
    return false;
}

void AudioPlayer::StopMusic(const std::string& name) {
    std::string tagName = AUDIO_PREFIX + name;
    // References to voices already gone are dropped on the same pass.
    std::erase_if(musics, [&](engine::Ref<engine::AudioSource>& voice) {
        if (!voice) return true;
        if (!IsNamed(voice, tagName)) return false;
        DestroyVoice(voice.get());
        return true;
    });
}

void AudioPlayer::StopMusics() {
    for (auto& voice : musics) DestroyVoice(voice.get());
    musics.clear();
}

// Update does not look at musics, so a paused track keeps its voice.
void AudioPlayer::PauseMusics() {
    for (auto& voice : musics)
        if (voice) voice->Pause();
}

void AudioPlayer::ResumeMusics() {
    for (auto& voice : musics)
        if (voice) voice->UnPause();
}

// Each live voice gets its reaper before the list is cleared, because afterwards Update can no
// longer find it.
void AudioPlayer::ClearAll() {
    for (auto& voice : effects)
        if (voice) voice->node()->AddComponent<AudioVoiceReaper>();
    effects.clear();
}

bool AudioPlayer::IsEffectOn() const {
    return SwitchOn("effect_on");
}
bool AudioPlayer::IsMusicOn() const {
    return SwitchOn("music_on");
}
bool AudioPlayer::IsVibrateOn() const {
    return SwitchOn("vibrate_on");
}
void AudioPlayer::SetEffectOn(bool on) {
    SetSwitch("effect_on", on);
}
void AudioPlayer::SetMusicOn(bool on) {
    SetSwitch("music_on", on);
}
void AudioPlayer::SetVibrateOn(bool on) {
    SetSwitch("vibrate_on", on);
}

void AudioPlayer::VibrateShort() {
    if (IsVibrateOn()) Host().VibrateShort();
}
void AudioPlayer::VibrateLong() {
    if (IsVibrateOn()) Host().VibrateLong();
}
void AudioPlayer::Vibrate(const std::string& name) {
    if (IsVibrateOn()) Host().Vibrate(name);
}

void AudioPlayer::Update(float) {
    // Walking backwards means erase shifts only entries already visited, and testing i before the
    // decrement stops the unsigned index at 0 without wrapping.
    for (size_t i = effects.size(); i-- > 0;) {
        engine::AudioSource* v = effects[i].get();
        if (v && v->isPlaying()) continue;
        DestroyVoice(v);
        effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioVoiceReaper::Update(float) {
    auto* voice = node()->GetComponent<engine::AudioSource>();
    // Destroying the node takes the reaper with it.
    if (!voice || !voice->isPlaying()) engine::Node::Destroy(node());
}

}  // namespace vorbel
