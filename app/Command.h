#pragma once
// Subcommands of the `vorbel` program. Each lives in its own file and registers itself
// with its summary, usage, the flags it knows and how many plain arguments it takes:
//   const bool registered = RegisterCommand({"play", "play a level", "vorbel play --level N",
//                                            {{"--level", true}}, 0, &RunPlay});
// The program checks the arguments against the flags before the command runs, so a
// command only ever sees flags it knows, each with its value.
#include <functional>
#include <string>
#include <vector>

namespace vorbel::app {

using Args = std::vector<std::string>;

struct Flag {
    std::string name;  // "--level"
    bool takesValue = false;
};

struct Command {
    std::string name;     // "" is the default command (the window)
    std::string summary;  // one line for --help
    std::string usage;    // the full usage, printed by `vorbel COMMAND --help` and after a bad argument
    std::vector<Flag> flags;
    int positionals = 0;  // plain arguments it takes (drive: the script)
    std::function<int(const Args&)> run;
};

bool RegisterCommand(Command command);
const std::vector<Command>& Commands();
const Command* FindCommand(const std::string& name);

// What is wrong with the arguments for this command ("" when nothing): an unknown flag,
// a flag without its value, or a plain argument too many.
std::string CheckArgs(const Command& command, const Args& args);
// Prints "vorbel NAME: why" and the command's usage to standard error; returns 2.
int UsageError(const std::string& command, const std::string& why);

// "--level 3" style lookups on a subcommand's arguments.
bool HasFlag(const Args& args, const std::string& flag);
std::string FlagValue(const Args& args, const std::string& flag, const std::string& fallback = "");
int FlagInt(const Args& args, const std::string& flag, int fallback);
// The flag's whole-number value within [lo, hi] into out (left alone when the flag is
// absent). False, with why, when the value is not such a number.
bool IntFlag(const Args& args, const std::string& flag, int lo, int hi, int& out, std::string& why);
// The plain arguments (neither flags nor their values), in order.
Args Positionals(const Command& command, const Args& args);

}  // namespace vorbel::app
