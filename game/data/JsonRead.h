#pragma once
// Strict readers of single JSON values for the profile and the configuration tables.
// Each returns false (and leaves `out` alone) when the value has another type or does
// not fit; callers log and keep their default.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace vorbel::json_read {

bool Int32(const nlohmann::json& v, int32_t& out);
bool Int64(const nlohmann::json& v, int64_t& out);
bool Bool(const nlohmann::json& v, bool& out);
// A finite number that fits a float.
bool Float(const nlohmann::json& v, float& out);
bool String(const nlohmann::json& v, std::string& out);
// A string, or null for none.
bool OptionalString(const nlohmann::json& v, std::optional<std::string>& out);
// A map key written as the decimal text of a 32-bit id ("12", "-3").
std::optional<int32_t> IdKey(std::string_view text);

// Parses text (discarded when it is not JSON), leaving out every object and array nested
// deeper than maxDepth (the root is depth 0), so that nothing that later walks the value
// recursively (printing, comparing) can run out of stack. `cut` tells whether any was.
nlohmann::json ParseBounded(std::string_view text, int maxDepth, bool* cut = nullptr);

}  // namespace vorbel::json_read
