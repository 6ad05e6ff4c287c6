/*
 * Simulates voices as countdowns: Start stores how long a voice should last, Advance takes frame
 * time off it, and the entry is erased at zero. A handle found in the map is therefore a voice
 * that has neither ended nor been stopped, and calls on other handles do nothing. Time moves only
 * through Advance.
 */
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/WavLength.h"

namespace engine {

namespace {

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }

    bool Load(AudioClip& clip, const std::string& fullPath) override {
        // Only the header is read, for the length; no device is needed.
        const auto seconds = WavSeconds(fullPath);
        if (!seconds) return false;
        clip.seconds = *seconds;
        return true;
    }
    void Release(AudioClip&) override {}

    VoiceHandle Start(const AudioClip& clip, bool loop, float pitch, float) override {
        VoiceHandle h = ++next_;
        // A 2 second clip at pitch 2 lasts 1 second. The floor of 0.01 avoids dividing by zero and
        // turns a negative pitch into a very slow one.
        voices_[h] = {clip.seconds / (pitch > 0.01f ? pitch : 0.01f), loop, false};
        return h;
    }
    void Stop(VoiceHandle v) override { voices_.erase(v); }
    void Pause(VoiceHandle v) override {
        if (auto it = voices_.find(v); it != voices_.end()) it->second.paused = true;
    }
    void Resume(VoiceHandle v) override {
        if (auto it = voices_.find(v); it != voices_.end()) it->second.paused = false;
    }
    void SetVolume(VoiceHandle, float) override {}
    // A paused voice is not playing (though it has not reached its end).
    bool IsPlaying(VoiceHandle v) const override {
        auto it = voices_.find(v);
        return it != voices_.end() && !it->second.paused;
    }
    void Advance(VoiceHandle v, float seconds) override {
        auto it = voices_.find(v);
        // Looping voices are never counted down, so only Stop ends them.
        if (it == voices_.end() || it->second.paused || it->second.loop) return;
        it->second.left -= seconds;
        // A clip of length 0 still counts as playing until its first Advance.
        if (it->second.left <= 0) voices_.erase(it);
    }

private:
    struct Voice {
        float left;
        bool loop;
        bool paused;
    };
    std::unordered_map<VoiceHandle, Voice> voices_;
    VoiceHandle next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
