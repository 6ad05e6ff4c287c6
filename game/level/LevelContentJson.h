#pragma once
// The text form of level content: compact JSON, fields in declaration order.
#include <optional>
#include <string>
#include <string_view>

#include "game/level/LevelContent.h"

namespace vorbel {

// Compact JSON with every field present; floats in their shortest decimal form
// that reads back to the same single-precision value, always with a fraction.
std::string WriteLevelContent(const StorageData& data);

// Parses untrusted content. Anything that is not a usable level (not JSON, null or
// short `elements`, missing `pos`/`scale`, wrong types, non-finite or huge numbers,
// huge lists) yields none. The reason goes to `whyNot` when given (the caller then
// reports it), else into one warning log line. Never throws.
std::optional<StorageData> ParseLevelContent(std::string_view text, std::string* whyNot = nullptr);

}  // namespace vorbel
