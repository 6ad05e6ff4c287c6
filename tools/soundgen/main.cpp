// vorbel_soundgen: synthesises every sound effect of the game.
//
//   vorbel_soundgen --out <output root>
//
// Writes <out>/Vorbel/Sounds/<name>.wav, 16-bit mono 44.1 kHz, the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Effects.h"
#include "Wav.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: vorbel_soundgen --out DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[2]) + "/Vorbel/Sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const soundgen::Effect& e : soundgen::makeEffects()) {
        if (!soundgen::writeWav(dir + "/" + e.name + ".wav", e.samples)) return 1;
        std::printf("soundgen: %s %.2f s\n", e.name.c_str(),
                    double(e.samples.size()) / soundgen::kSampleRate);
    }
    return 0;
}
