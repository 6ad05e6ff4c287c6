/*
 * Writes a fixed 44-byte header and then the samples, byte by byte in little-endian order whatever
 * the host uses.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace soundgen {
namespace {

void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    out.write(b, 4);
}

}  // namespace

bool writeWav(const std::string& path, const Buffer& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);  // fmt chunk size
    put16(out, 1);   // PCM
    put16(out, 1);   // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);   // block align
    put16(out, 16);  // bits per sample
    out.write("data", 4);
    put32(out, dataBytes);
    for (float v : samples) {
        // Clamping first keeps the value inside 16 bits; 1.0 becomes 32767 and -1.0 becomes
        // -32767.
        long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        put16(out, uint16_t(int16_t(s)));
    }
    // A failed write leaves the stream in a failed state, so one check here covers them all.
    return bool(out);
}

}  // namespace soundgen
