#pragma once
// The rule for the author name sent with an upload or an edit.
#include <optional>
#include <string>
#include <string_view>

namespace vorbel::server {

// Why `name` cannot be shown as an author name, or none when it can: it must be
// well-formed UTF-8 of 1 to 32 code points, hold no control character, bidirectional
// control or line separator, and show something: not only white space, zero-width
// characters and fillers.
std::optional<std::string> PlayerNameProblem(std::string_view name);

}  // namespace vorbel::server
