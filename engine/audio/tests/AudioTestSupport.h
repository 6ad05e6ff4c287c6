/*
 * Builds the files by hand, a 44-byte header followed by the samples, so the tests need no stored
 * sound assets. The caller makes a directory with MakeTempDir, writes tones below it and removes
 * it afterwards.
 */
#pragma once
// Writes small WAV files into a temporary asset root for audio tests.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::audiotest {

// A 16-bit mono tone of the given length at 8000 Hz.
inline void WriteToneWav(const std::string& path, float seconds) {
    const uint32_t rate = 8000;
    const uint32_t frames = uint32_t(seconds * rate);
    std::vector<int16_t> samples(frames);
    // The sign flips every 8 samples, so a period is 16 samples: a 500 Hz square wave at 8000 Hz.
    for (uint32_t i = 0; i < frames; ++i) samples[i] = int16_t((i % 16 < 8) ? 8000 : -8000);
    // Writes the host's byte order; WAV fields are little-endian, so this relies on a
    // little-endian machine.
    auto put32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus 2 bytes a sample. Half a
    // second gives 8036.
    put32(o, 36 + frames * 2);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);
    put16(o, 1);
    put32(o, rate);
    put32(o, rate * 2);
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, frames * 2);
    o.write(reinterpret_cast<const char*>(samples.data()), frames * 2);
}

inline std::string MakeTempDir() {
    char pattern[] = "/tmp/vorbel-audio-XXXXXX";
    return ::mkdtemp(pattern);
}

}  // namespace engine::audiotest
