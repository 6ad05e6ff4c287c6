#pragma once
// Deterministic random numbers with our own distributions, so a seed gives the same
// draws on every machine and standard library.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5EED) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // Integer in [lo, hi); returns lo when the range is empty.
    int Range(int lo, int hi);
    // Float in [lo, hi], both bounds included.
    float Range(float lo, float hi);
    float Value01();
    Vec3 InsideUnitSphere();

    // The process-wide generator used by gameplay and screens.
    static Random& Global();

private:
    uint64_t s_[4];
};

}  // namespace engine
