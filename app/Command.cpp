#include "app/Command.h"

#include <cstdlib>

namespace vorbel::app {

static std::vector<Command>& Table() {
    static std::vector<Command> table;
    return table;
}

bool RegisterCommand(Command command) {
    Table().push_back(std::move(command));
    return true;
}

const std::vector<Command>& Commands() {
    return Table();
}

bool HasFlag(const Args& args, const std::string& flag) {
    for (const auto& a : args)
        if (a == flag) return true;
    return false;
}

std::string FlagValue(const Args& args, const std::string& flag, const std::string& fallback) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == flag) return args[i + 1];
    return fallback;
}

int FlagInt(const Args& args, const std::string& flag, int fallback) {
    std::string v = FlagValue(args, flag);
    if (v.empty()) return fallback;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    return (end && *end == 0) ? static_cast<int>(n) : fallback;
}

}  // namespace vorbel::app
