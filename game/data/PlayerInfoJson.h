#pragma once
// The stored form of the profile: one compact JSON object, members in declaration
// order, maps as objects keyed by decimal id or by enumeration member name. The token
// is part of the text only when asked for (while the credential store cannot hold it).
#include <optional>
#include <string>
#include <string_view>

#include "game/data/PlayerInfo.h"

namespace vorbel {

std::string WritePlayerInfo(const PlayerInfo& player, bool withToken = false);

// No member of a profile nests deeper than this (the root is depth 0); deeper values in a
// stored text are left out when it is read.
inline constexpr int kMaxProfileDepth = 8;

// Reads a stored profile onto the construction values. Text that is not a JSON object
// yields none (the reason in `whyNot`). A member of the wrong type or out of range, or
// a map entry with a bad key or value, is logged and skipped, as is anything nested deeper
// than kMaxProfileDepth; the rest is kept. A
// "token" member, if the text still carries one, is read into `token`.
std::optional<PlayerInfo> ReadPlayerInfo(std::string_view text, std::string* whyNot = nullptr);

}  // namespace vorbel
