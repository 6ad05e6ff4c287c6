#pragma once
// Where the level service is: the entry of "Config/ServerConfigs" chosen by the
// server type. Read here until the configuration manager serves the table.
#include <optional>
#include <string>

namespace vorbel {

struct ServiceEndpoint {
    std::string url;     // scheme and host, no trailing slash
    std::string port;    // as text
    std::string secret;  // application secret, signs the sign-in

    // url + ":" + port
    std::string Address() const { return url + ":" + port; }
};

// Server types: Release 0, Debug 1, Local 2, LocalProd 3; any other value reads
// `release`. None (and one error line) when the resource is missing or broken.
std::optional<ServiceEndpoint> ReadServiceEndpoint(int serverType);

}  // namespace vorbel
