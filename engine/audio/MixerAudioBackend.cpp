/*
 * Plays each voice on one of a fixed set of SDL_mixer channels. Open must succeed before anything
 * else is called, since it sizes the channel tables and learns the output format that Load and
 * Pitched calculate with. Start hands out a handle naming both the channel and the voice, and
 * later calls go through Channel, which ignores handles whose channel has been stopped or reused.
 * Pitches other than 1 play from resampled copies, cached until their clip is released.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Must stay at 256 or below, as a handle keeps its channel in the low 8 bits.
constexpr int kChannels = 32;
constexpr int kRate = 44100;

class MixerAudioBackend : public AudioBackend {
public:
    // The cached copies are freed while the mixer is still open; the clips' own chunks are not
    // freed here but through Release.
    ~MixerAudioBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [key, chunk] : pitched_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "SDL_mixer"; }

    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // The device may settle on another rate or channel count than the one asked for, so the
        // real values are read back.
        Mix_QuerySpec(&rate_, &format_, &outChannels_);
        Mix_AllocateChannels(kChannels);
        owner_.assign(kChannels, 0);
        paused_.assign(kChannels, false);
        return true;
    }

    bool Load(AudioClip& clip, const std::string& fullPath) override {
        Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
        if (!chunk) return false;
        int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * outChannels_;
        // The mixer has converted the samples to the output format, so its frame size and rate
        // apply: at 16-bit stereo, 176400 bytes / 4 = 44100 frames, which is 1 second at 44100 Hz.
        clip.seconds = frameBytes > 0 ? float(chunk->alen / frameBytes) / float(rate_) : 0;
        clip.chunk = chunk;
        return true;
    }
    void Release(AudioClip& clip) override {
        if (!clip.chunk) return;
        auto* chunk = static_cast<Mix_Chunk*>(clip.chunk);
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_GetChunk(ch) == chunk) Mix_HaltChannel(ch);
        // Copies are keyed by the chunk's address. Left behind, they could be found again for a
        // later clip allocated at the same address.
        for (auto it = pitched_.begin(); it != pitched_.end();) {
            if (it->first.first == chunk) {
                Mix_FreeChunk(it->second);
                it = pitched_.erase(it);
            } else {
                ++it;
            }
        }
        Mix_FreeChunk(chunk);
        // Sources may still share this clip; with no chunk, Start returns 0 for it.
        clip.chunk = nullptr;
    }

    VoiceHandle Start(const AudioClip& clip, bool loop, float pitch, float volume) override {
        auto* chunk = static_cast<Mix_Chunk*>(clip.chunk);
        if (!chunk) return 0;
        if (std::fabs(pitch - 1.0f) > 0.01f) chunk = Pitched(chunk, pitch);
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return 0;
        // Set on each start, because a channel keeps the volume of its previous voice.
        Mix_Volume(ch, VolumeOf(volume));
        // The counter goes above the channel number: the third voice, on channel 5, gets 3 << 8 |
        // 5 = 773. Counting from 1 keeps handles clear of 0, which means no voice.
        VoiceHandle h = (++next_ << 8) | VoiceHandle(ch);
        owner_[ch] = h;
        paused_[ch] = false;
        return h;
    }
    void Stop(VoiceHandle v) override {
        if (int ch = Channel(v); ch >= 0) {
            Mix_HaltChannel(ch);
            owner_[ch] = 0;
        }
    }
    void Pause(VoiceHandle v) override {
        if (int ch = Channel(v); ch >= 0) {
            Mix_Pause(ch);
            paused_[ch] = true;
        }
    }
    void Resume(VoiceHandle v) override {
        if (int ch = Channel(v); ch >= 0) {
            Mix_Resume(ch);
            paused_[ch] = false;
        }
    }
    void SetVolume(VoiceHandle v, float volume) override {
        if (int ch = Channel(v); ch >= 0) Mix_Volume(ch, VolumeOf(volume));
    }
    // A voice that ran out still owns its channel until the next Start there, so the mixer is
    // asked too.
    bool IsPlaying(VoiceHandle v) const override {
        int ch = Channel(v);
        // Our own flag: SDL_mixer stores the pause as a tick count, which reads as "not
        // paused" when taken in the first millisecond after start-up.
        return ch >= 0 && !paused_[ch] && Mix_Playing(ch);
    }

private:
    // 0.5 becomes 64 of 128. The clamp also matters below zero, where Mix_Volume would only query
    // the volume.
    static int VolumeOf(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

    // The channel a voice still owns, or -1 once the channel went to another voice.
    int Channel(VoiceHandle v) const {
        if (!v) return -1;
        int ch = int(v & 0xFF);
        return ch < kChannels && owner_[ch] == v ? ch : -1;
    }

    // A resampled copy (linear) for a pitch other than 1: SDL_mixer has no pitch of its
    // own. Kept per clip and pitch; only 16-bit output is resampled.
    Mix_Chunk* Pitched(Mix_Chunk* chunk, float pitch) {
        // The lower bound keeps milli from reaching 0 and limits a copy to about 20 times the
        // original's size. Outside the range the clip plays unchanged.
        if (SDL_AUDIO_BITSIZE(format_) != 16 || pitch <= 0.05f || pitch > 8) return chunk;
        int milli = int(std::lround(pitch * 1000));
        auto key = std::make_pair(chunk, milli);
        if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;
        const auto* in = reinterpret_cast<const Sint16*>(chunk->abuf);
        size_t frames = chunk->alen / (2 * outChannels_);
        // A higher pitch gives fewer frames: 3000 frames at pitch 1.5 become 2000.
        size_t outFrames = size_t(double(frames) * 1000.0 / milli);
        auto* out = static_cast<Sint16*>(SDL_malloc(outFrames * 2 * outChannels_ + 2));
        if (!out || frames < 2) {
            SDL_free(out);
            return chunk;
        }
        for (size_t i = 0; i < outFrames; ++i) {
            double src = double(i) * milli / 1000.0;
            // At pitch 1.5, output frame 1 reads position 1.5, halfway between frames 1 and 2. The
            // clamps repeat the last frame instead of reading past the end.
            size_t a = std::min(size_t(src), frames - 1), b = std::min(a + 1, frames - 1);
            double t = src - double(a);
            for (int c = 0; c < outChannels_; ++c)
                out[i * outChannels_ + c] =
                    Sint16(in[a * outChannels_ + c] * (1 - t) + in[b * outChannels_ + c] * t);
        }
        Mix_Chunk* made =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), Uint32(outFrames * 2 * outChannels_));
        if (!made) {
            SDL_free(out);
            return chunk;
        }
        made->allocated = 1;  // Mix_FreeChunk frees the samples too
        pitched_[key] = made;
        return made;
    }

    int rate_ = kRate;
    Uint16 format_ = AUDIO_S16SYS;
    int outChannels_ = 2;
    std::vector<VoiceHandle> owner_;
    std::vector<bool> paused_;
    std::map<std::pair<Mix_Chunk*, int>, Mix_Chunk*> pitched_;
    VoiceHandle next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeMixerAudioBackend() {
    auto backend = std::make_unique<MixerAudioBackend>();
    if (!backend->Open()) {
        Log::Info(std::string("audio: no device (") + SDL_GetError() + "), playing silently");
        return nullptr;
    }
    return backend;
}

}  // namespace engine
