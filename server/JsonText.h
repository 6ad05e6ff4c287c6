#pragma once
// Appends JSON values to a text. Strings are escaped in one pass that copies runs
// of plain bytes at once: list answers are mostly escaped level content, and the
// general JSON library's per-byte escaping dominated their cost.
#include <cstdint>
#include <string>
#include <string_view>

namespace vorbel::server {

// A quoted JSON string. Invalid UTF-8 (a database edited by hand) becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonInt(std::string& out, int64_t value);

}  // namespace vorbel::server
