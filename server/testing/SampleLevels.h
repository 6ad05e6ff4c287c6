#pragma once
// Valid level content for tests and the benchmark, varied by `seed`.
#include <cstdint>
#include <string>

namespace vorbel::server::testkit {

// The start player plus `placedElements` elements and a 100-point hint line.
std::string SampleLevelContent(int placedElements, uint32_t seed);

}  // namespace vorbel::server::testkit
