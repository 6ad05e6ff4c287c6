#pragma once
// The random source of the random lists: one generator per thread, seeded from the
// system, so that workers never share a lock or a sequence.
#include <random>

namespace vorbel::server {

inline std::mt19937_64& ThreadRandom() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    return random;
}

}  // namespace vorbel::server
