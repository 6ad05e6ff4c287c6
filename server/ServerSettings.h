#pragma once
// Settings of vorbel-server. Each value comes from, in rising precedence: the
// built-in default, the JSON config file (--config FILE), the environment, the
// command line. The application secret and moderator key have no default.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/LevelServer.h"
#include "server/LevelService.h"
#include "server/ShotReplay.h"

namespace vorbel::server {

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    std::string dbPath = "vorbel-levels.sqlite";
    std::string promoDir;  // empty: no promotion routes
    std::string webDir;    // empty: no web page
    ServicePolicy policy;
    HttpLimits http;
    ReplaySettings replay;           // an empty program: vorbel-replay next to vorbel-server
    int drainMs = 5000;              // after SIGTERM, how long /readyz says 503 before the listener closes
    std::string logFile;             // empty: stderr
    std::string logFormat = "text";  // or "json"
};

struct SettingsResult {
    std::optional<ServerSettings> settings;  // none on error or --help
    std::string message;                     // the error, or the usage text for --help
    bool help = false;                       // --help or --version: `message` goes to stdout, exit 0
};

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// `args` excludes the program name.
SettingsResult LoadServerSettings(const std::vector<std::string>& args,
                                  const EnvironmentLookup& environment = ProcessEnvironment);

std::string ServerUsage();

}  // namespace vorbel::server
