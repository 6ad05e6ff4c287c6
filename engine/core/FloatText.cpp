#include "engine/core/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// The first precision from `from` up whose text reads back to value.
template <size_t N>
std::string Shortest(float value, const char* format, int from, int to) {
    char buffer[N];
    for (int precision = from; precision <= to; ++precision) {
        std::snprintf(buffer, sizeof buffer, format, precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace

std::string ShortestFloat(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
    // As std::to_chars: the shorter of the fixed and the scientific forms, fixed on a tie.
    std::string fixed = ShortestFixedFloat(value);
    std::string general = Shortest<32>(value, "%.*g", 1, 9);
    return general.size() < fixed.size() ? general : fixed;
}

std::string ShortestFixedFloat(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
    // The smallest float's exact fraction has 149 decimals.
    return Shortest<256>(value, "%.*f", 0, 150);
}

}  // namespace engine
