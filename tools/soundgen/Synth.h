// A tiny additive/subtractive synthesiser: tones with glides and envelopes, filtered noise and
// bells, mixed into mono float buffers at 44.1 kHz. Random noise comes from a seeded generator,
// so a sound is the same on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;
using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    float start = 0;  // seconds into the buffer
    float duration = 0.1f;
    float from = 440;  // Hz at the start; glides exponentially to `to`
    float to = 440;
    float amplitude = 0.5f;
    Wave wave = Wave::Sine;
    float attack = 0.004f;  // linear rise, seconds
    float decay = 0.1f;     // exponential fall time constant, seconds
    float vibratoHz = 0;
    float vibratoDepth = 0;  // fraction of the frequency
};

struct Noise {
    float start = 0;
    float duration = 0.1f;
    float amplitude = 0.5f;
    float attack = 0.001f;
    float decay = 0.05f;
    float lowpass = 8000;  // cut-offs, Hz: two-pole low-pass, one-pole high-pass
    float highpass = 100;
};

class Random {
public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t next();
    float uniform();  // [0, 1)
    float signedUnit() { return uniform() * 2 - 1; }

private:
    uint32_t state_;
};

Buffer silence(float seconds);
void addTone(Buffer& out, const Tone& tone);
void addNoise(Buffer& out, const Noise& noise, Random& random);
// A soft bell: a few partials, higher ones dying faster.
void addBell(Buffer& out, float start, float frequency, float amplitude, float decay);
// Scales to the given peak and applies short fades so the ends never click.
void finish(Buffer& out, float peak = 0.89f, float fadeIn = 0.002f, float fadeOut = 0.02f);

}  // namespace soundgen
