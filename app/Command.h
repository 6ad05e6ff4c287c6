#pragma once
// Subcommands of the `vorbel` program. Each lives in its own file and registers itself:
//   static const bool registered = RegisterCommand({"play", "play a level", &RunPlay});
#include <functional>
#include <string>
#include <vector>

namespace vorbel::app {

using Args = std::vector<std::string>;

struct Command {
    std::string name;     // "" is the default command (the window)
    std::string summary;  // one line for --help
    std::function<int(const Args&)> run;
};

bool RegisterCommand(Command command);
const std::vector<Command>& Commands();

// "--level 3" style lookups on a subcommand's arguments.
bool HasFlag(const Args& args, const std::string& flag);
std::string FlagValue(const Args& args, const std::string& flag, const std::string& fallback = "");
int FlagInt(const Args& args, const std::string& flag, int fallback);

}  // namespace vorbel::app
