#pragma once
// Where the level service is: the entry of the server table, unless an address was
// given (the program's --server flag, else $VORBEL_SERVER_URL).
#include <optional>
#include <string>

#include "game/data/ConfigRecords.h"

namespace vorbel {

// "http://host:port" or "https://host[:port]" as the table's url and port (the scheme's
// port when none is written); none for anything else (other schemes, a path, a query).
std::optional<ServerHttpConfig> ParseServerUrl(const std::string& address);

// The address given on the command line; it beats the environment. "" clears it.
void SetServerUrlOverride(std::string address);

// The endpoint requests go to: the table's entry with the given address, when there is
// one that parses, in place of its url and port (the application secret stays).
ServerHttpConfig ServiceEndpoint(const ServerHttpConfig& fromTable);

}  // namespace vorbel
