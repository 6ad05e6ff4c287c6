/*
 * Adds sounds into a float buffer sample by sample and normalises the result at the end. Tones and
 * noise share one envelope and one way of growing the buffer, and a bell is just several tones.
 * Nothing is limited while mixing, so sums may pass 1.0 until finish() scales them; call it last,
 * once per buffer. Noise depends on the state of the Random passed in, so the order of the noise
 * calls is part of the sound.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Only the fraction of the phase counts. The triangle starts at -1, reaches 0 at a quarter cycle
// and 1 at half.
float waveAt(Wave wave, double phase) {  // phase in cycles
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return float(std::sin(kTwoPi * p));
        case Wave::Triangle:
            return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Square:
            return p < 0.5 ? 0.8f : -0.8f;
        case Wave::Saw:
            return float(2 * p - 1) * 0.7f;
    }
    return 0;
}

// Envelope value at t seconds into an event of the given length.
float envelope(float t, float duration, float attack, float decay) {
    // This guard also ensures a positive duration for the divisions below. The closing ramp takes
    // 0.05 s or 30 percent of the event, whichever is shorter: 0.03 s for a 0.1 s event.
    if (t < 0 || t >= duration) return 0;
    float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float fall = decay > 0 ? std::exp(-std::max(0.0f, t - attack) / decay) : 1.0f;
    float tail = std::min(1.0f, (duration - t) / std::min(0.05f, duration * 0.3f));  // never stop abruptly
    return rise * fall * tail;
}

void ensureLength(Buffer& out, float end) {
    size_t need = size_t(std::ceil(end * kSampleRate));
    if (out.size() < need) out.resize(need, 0.0f);
}

}  // namespace

// A xorshift step. A state of zero would stay zero for ever, which is why the constructor replaces
// a zero seed.
uint32_t Random::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Random::uniform() {
    // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215 / 16777216 and
    // cannot round up to 1.
    return float(next() >> 8) / 16777216.0f;
}

Buffer silence(float seconds) {
    return Buffer(size_t(seconds * kSampleRate), 0.0f);
}

void addTone(Buffer& out, const Tone& t) {
    ensureLength(out, t.start + t.duration);
    size_t first = size_t(t.start * kSampleRate), count = size_t(t.duration * kSampleRate);
    double phase = 0;
    // Needs both frequencies above zero. The glide is even in pitch, not in Hz: from 700 to 1900
    // it passes about 1153 halfway.
    double ratio = std::log(double(t.to) / double(t.from));
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        float time = float(i) / kSampleRate;
        double f = t.from * std::exp(ratio * (double(i) / double(std::max<size_t>(1, count))));
        if (t.vibratoHz > 0) f *= 1 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * time);
        // Phase is summed step by step because the frequency changes; computing it as frequency
        // times time would bend the glide.
        phase += f / kSampleRate;
        out[first + i] += t.amplitude * envelope(time, t.duration, t.attack, t.decay) * waveAt(t.wave, phase);
    }
}

void addNoise(Buffer& out, const Noise& n, Random& random) {
    ensureLength(out, n.start + n.duration);
    size_t first = size_t(n.start * kSampleRate), count = size_t(n.duration * kSampleRate);
    const float lpA = 1 - std::exp(float(-kTwoPi) * n.lowpass / kSampleRate);
    const float hpA = std::exp(float(-kTwoPi) * n.highpass / kSampleRate);
    float low = 0, highIn = 0, high = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        float time = float(i) / kSampleRate;
        // `low` closes a fraction of its gap to the fresh noise, about 0.68 at 8000 Hz. The next
        // line passes on only changes in `low`, so highIn must be updated after it.
        low += lpA * (random.signedUnit() - low);
        high = hpA * (high + low - highIn);
        highIn = low;
        out[first + i] += n.amplitude * envelope(time, n.duration, n.attack, n.decay) * high;
    }
}

void addBell(Buffer& out, float start, float frequency, float amplitude, float decay) {
    const struct {
        float ratio, gain, decayScale;
    } partials[] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.35f, 0.6f}, {3.01f, 0.15f, 0.4f}, {4.2f, 0.06f, 0.25f}};
    for (const auto& p : partials) {
        Tone t;
        t.start = start;
        t.from = t.to = frequency * p.ratio;
        t.amplitude = amplitude * p.gain;
        t.attack = 0.003f;
        t.decay = decay * p.decayScale;
        // After 4.5 time constants a partial is down to about 1 percent, so little is lost by
        // ending it there.
        t.duration = std::min(decay * p.decayScale * 4.5f, 2.0f);
        addTone(out, t);
    }
}

void finish(Buffer& out, float peak, float fadeIn, float fadeOut) {
    float top = 0;
    for (float v : out) top = std::max(top, std::fabs(v));
    // Drop the inaudible tail (below -60 dB of the peak) before fading out.
    size_t end = out.size();
    while (end > 0 && std::fabs(out[end - 1]) < top * 0.001f) --end;
    // Leaves room for the fade after the last audible sample, without growing the buffer.
    out.resize(std::min(out.size(), end + size_t(fadeOut * kSampleRate)));
    // An all-zero buffer gets gain 0 instead of a division by zero.
    float gain = top > 0 ? peak / top : 0;
    size_t in = size_t(fadeIn * kSampleRate), tail = size_t(fadeOut * kSampleRate);
    for (size_t i = 0; i < out.size(); ++i) {
        float g = gain;
        if (i < in) g *= float(i) / float(in);
        // Reaches exactly 0 on the last sample.
        if (i + tail >= out.size()) g *= float(out.size() - 1 - i) / float(std::max<size_t>(1, tail));
        out[i] *= g;
    }
}

}  // namespace soundgen
