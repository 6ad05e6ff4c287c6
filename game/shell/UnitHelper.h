#pragma once
// Big numbers in short form with unit suffixes: 12.34K, 1,234M, then AA, AB, ...
#include <array>
#include <cstdint>
#include <string>

#include "game/core/NodeSingleton.h"

namespace vorbel {

class UnitHelper : public NodeSingleton<UnitHelper> {
public:
    static inline const std::array<std::string, 5> UNIT_NAME = {"", "K", "M", "B", "T"};

    // For num >= 10,000 given as decimal digits (any length). shortStr: up to two
    // decimals (12.34K); otherwise whole thousands with separators (12,340K).
    static std::string GetExponentialNum(const std::string& num, bool shortStr);
    static std::string GetExponentialNum(int64_t num, bool shortStr) {
        return GetExponentialNum(std::to_string(num), shortStr);
    }
    // UNIT_NAME[i] below 5; beyond, letters in bijective base 26 from AA on.
    static std::string GetUnitName(int64_t i);
};

// Holds the same names; nothing reads it.
class Unit : public NodeSingleton<Unit> {
public:
    static inline const std::array<std::string, 5> UNIT_NAME = {"", "K", "M", "B", "T"};
};

// Inserts "," at every match of \B(?=(\d{3})+(?!\d)).
std::string InsertThousandsSeparators(const std::string& text);

}  // namespace vorbel
