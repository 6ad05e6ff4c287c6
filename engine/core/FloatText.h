#pragma once
// The shortest text that reads back to the same float, with the C library alone (the
// browser build's standard library has no floating-point std::to_chars).
#include <string>

namespace engine {

// "0.1", "1e+20": the fewest significant digits that read back exactly.
std::string ShortestFloat(float value);
// "0.1", "100000002004087734272": fixed notation, the fewest decimals that read back exactly.
std::string ShortestFixedFloat(float value);

}  // namespace engine
