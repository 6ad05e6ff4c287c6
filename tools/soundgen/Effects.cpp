/*
 * Builds each sound by mixing tones, bells and filtered noise into one buffer, then passing it
 * through finish(), which trims, scales and fades it. Recipes start either from a stretch of
 * silence or from an empty buffer that the add functions lengthen as needed. Layers are summed, so
 * their amplitudes only set the balance between them; the final level is the peak given to
 * finish(). Each recipe that uses noise seeds its own generator, so changing one sound leaves the
 * others as they were. makeEffects() runs all the recipes and pairs the results with file names.
 */
#include "Effects.h"

#include <cmath>

namespace soundgen {
namespace {

// Note frequencies used by the jingles.
constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.25f, G5 = 783.99f, A5 = 880.0f, B5 = 987.77f;
constexpr float C6 = 1046.5f, D6 = 1174.66f, E6 = 1318.51f, G6 = 1567.98f, A4 = 440.0f, E4 = 329.63f;

// Leaves attack and vibrato at the defaults of Tone; recipes that need a slower rise or a wobble
// set those fields on the result before adding it.
Tone tone(float start, float duration, float from, float to, float amplitude, Wave wave, float decay) {
    Tone t;
    t.start = start;
    t.duration = duration;
    t.from = from;
    t.to = to;
    t.amplitude = amplitude;
    t.wave = wave;
    t.decay = decay;
    return t;
}

// Rubber pop: a bright noise snap over a fast downward blip; `pitch` sets the balloon size.
Buffer pop(float pitch, uint32_t seed) {
    // The filter and glides follow `pitch`: at 520 the main tone falls from 1144 to 286 Hz, two
    // octaves, and the noise is high-passed at 780 Hz. The seed gives each balloon its own noise.
    Buffer b = silence(0.2f);
    Random r(seed);
    addNoise(b, {0, 0.09f, 1.2f, 0.0005f, 0.016f, 5000, pitch * 1.5f}, r);
    addTone(b, tone(0, 0.12f, pitch * 2.2f, pitch * 0.55f, 0.7f, Wave::Sine, 0.03f));
    addTone(b, tone(0.004f, 0.08f, pitch * 4.4f, pitch * 1.2f, 0.18f, Wave::Triangle, 0.015f));
    finish(b);
    return b;
}

Buffer knock() {
    Buffer b = silence(0.14f);
    Random r(11);
    addTone(b, tone(0, 0.13f, 240, 150, 0.8f, Wave::Sine, 0.035f));
    addTone(b, tone(0, 0.06f, 620, 480, 0.25f, Wave::Triangle, 0.012f));
    addNoise(b, {0, 0.03f, 0.35f, 0.0003f, 0.006f, 3000, 400}, r);
    finish(b, 0.8f);
    return b;
}

Buffer fail() {
    Buffer b;
    const float notes[] = {392.0f, 369.99f, 349.23f};
    // Notes start every 0.22 s but last 0.24 s, so each overlaps the next slightly. The final note
    // enters at 3 * 0.22 = 0.66 s and keeps that spacing.
    for (int i = 0; i < 3; ++i) {
        Tone t = tone(0.22f * float(i), 0.24f, notes[i], notes[i], 0.5f, Wave::Triangle, 0.3f);
        t.attack = 0.01f;
        addTone(b, t);
    }
    Tone last = tone(0.66f, 0.6f, 329.63f, 277.18f, 0.55f, Wave::Triangle, 0.35f);
    last.attack = 0.01f;
    // The pitch swings by 2 percent six times a second, about 6.6 Hz either way at the start of
    // the glide.
    last.vibratoHz = 6;
    last.vibratoDepth = 0.02f;
    addTone(b, last);
    finish(b, 0.8f, 0.002f, 0.06f);
    return b;
}

Buffer firework() {
    Buffer b = silence(1.4f);
    // One generator feeds all the noise here, so adding, removing or reordering a noise call also
    // moves the crackles that follow.
    Random r(7);
    // Whistle up, then the burst and a scatter of crackles.
    Tone whistle = tone(0, 0.38f, 700, 1900, 0.22f, Wave::Sine, 1.0f);
    whistle.attack = 0.05f;
    addTone(b, whistle);
    addNoise(b, {0, 0.38f, 0.08f, 0.1f, 1.0f, 6000, 2000}, r);
    // Burst and low thump both start at 0.38 s, the moment the whistle ends.
    addNoise(b, {0.38f, 0.9f, 1.0f, 0.002f, 0.16f, 2500, 60}, r);
    addTone(b, tone(0.38f, 0.3f, 110, 60, 0.6f, Wave::Sine, 0.08f));
    for (int i = 0; i < 26; ++i) {
        // Crackles start from 0.5 s to just under 1.3 s and last 0.02 s, so they fit in the 1.4 s
        // buffer. Later ones are quieter: amplitude falls from 0.42 to 0.14.
        float at = 0.5f + 0.8f * r.uniform();
        addNoise(b, {at, 0.02f, 0.35f * (1.2f - (at - 0.5f)), 0.0002f, 0.004f, 9000, 2500}, r);
    }
    finish(b, 0.85f, 0.002f, 0.08f);
    return b;
}

Buffer levelWin() {
    Buffer b;
    const float run[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) addBell(b, 0.11f * float(i), run[i], 0.5f, 0.22f);
    // The chord enters 0.15 s after the last note of the run, which started at 0.33 s and is still
    // ringing under it.
    for (float f : {C6, E6, G6}) addBell(b, 0.48f, f, 0.32f, 0.5f);
    addTone(b, tone(0.48f, 0.9f, C5, C5, 0.15f, Wave::Triangle, 0.4f));
    finish(b, 0.85f, 0.002f, 0.1f);
    return b;
}

Buffer button() {
    Buffer b = silence(0.07f);
    Random r(3);
    addTone(b, tone(0, 0.06f, 1500, 820, 0.7f, Wave::Sine, 0.015f));
    addNoise(b, {0, 0.012f, 0.2f, 0.0002f, 0.003f, 8000, 1500}, r);
    finish(b, 0.7f, 0.001f, 0.01f);
    return b;
}

// The second note starts at 0.11 s, before the first ends at 0.14 s, so the two join without a
// gap. Callers choose the direction: rising for "like", falling for "unlike".
Buffer twoNotes(float first, float second, Wave wave) {
    Buffer b;
    Tone a = tone(0, 0.14f, first, first, 0.5f, wave, 0.09f);
    Tone c = tone(0.11f, 0.26f, second, second, 0.55f, wave, 0.12f);
    a.attack = c.attack = 0.006f;
    addTone(b, a);
    addTone(b, c);
    finish(b, 0.75f);
    return b;
}

Buffer scatter() {
    Buffer b = silence(0.06f);
    addTone(b, tone(0, 0.05f, 2100, 1800, 0.6f, Wave::Sine, 0.012f));
    addTone(b, tone(0, 0.03f, 4200, 3600, 0.12f, Wave::Sine, 0.008f));
    finish(b, 0.6f, 0.001f, 0.008f);
    return b;
}

Buffer getItems() {
    Buffer b;
    const float run[] = {G5, B5, D6, G6};
    for (int i = 0; i < 4; ++i) addBell(b, 0.07f * float(i), run[i], 0.45f, 0.18f);
    Random r(5);
    addNoise(b, {0.2f, 0.4f, 0.06f, 0.05f, 0.15f, 12000, 6000}, r);
    finish(b, 0.8f, 0.002f, 0.06f);
    return b;
}

Buffer warning() {
    Buffer b;
    for (int i = 0; i < 2; ++i) {
        // Two beeps with 0.05 s of silence between them, each doubled an octave lower by the
        // triangle tone.
        Tone t = tone(0.2f * float(i), 0.15f, 466.16f, 466.16f, 0.35f, Wave::Square, 0.5f);
        t.attack = 0.008f;
        addTone(b, t);
        addTone(b, tone(0.2f * float(i), 0.15f, 233.08f, 233.08f, 0.3f, Wave::Triangle, 0.5f));
    }
    finish(b, 0.7f);
    return b;
}

Buffer chestOpened() {
    Buffer b;
    Random r(9);
    addTone(b, tone(0, 0.18f, 150, 90, 0.7f, Wave::Sine, 0.06f));
    addNoise(b, {0, 0.08f, 0.4f, 0.001f, 0.02f, 1800, 150}, r);
    const float run[] = {E5, G5, C6, E6, G6};
    // The bells climb from 0.12 s to 0.36 s, starting while the low thump is still fading.
    for (int i = 0; i < 5; ++i) addBell(b, 0.12f + 0.06f * float(i), run[i], 0.3f, 0.2f);
    addNoise(b, {0.15f, 0.6f, 0.05f, 0.05f, 0.2f, 12000, 5000}, r);
    finish(b, 0.85f, 0.002f, 0.08f);
    return b;
}

Buffer addDiamonds() {
    Buffer b;
    addBell(b, 0, B5, 0.5f, 0.12f);
    addBell(b, 0.075f, E6, 0.55f, 0.25f);
    finish(b, 0.8f, 0.001f, 0.05f);
    return b;
}

}  // namespace

// Renders everything anew on each call. The names become file names, so renaming one here renames
// the written file.
std::vector<Effect> makeEffects() {
    return {
        {"button", button()},
        {"balloon_1", pop(520, 101)},
        {"balloon_2", pop(440, 102)},
        {"balloon_3", pop(370, 103)},
        {"balloon_4", pop(620, 104)},
        {"knock", knock()},
        {"fail", fail()},
        {"firework", firework()},
        {"level_win", levelWin()},
        {"like", twoNotes(E5, A5, Wave::Sine)},
        {"unlike", twoNotes(A4, E4, Wave::Triangle)},
        {"scatter_1", scatter()},
        {"get_items", getItems()},
        {"warning", warning()},
        {"chest_opened", chestOpened()},
        {"add_diamonds", addDiamonds()},
    };
}

}  // namespace soundgen
