// The `vorbel` program: the game in a window by default, or a subcommand
// (headless play, screenshots, scripts, the solver, tools). Arguments are checked
// against the command's flags first: a bad one ends the program with exit code 2.
#include <cstdio>
#include <string>

#include "app/Bootstrap.h"
#include "app/Command.h"
#include "engine/core/Paths.h"

using namespace vorbel::app;

static void PrintHelp() {
    std::printf(
        "usage: vorbel [--data-dir DIR] [COMMAND] [OPTIONS]\n"
        "       vorbel COMMAND --help   that command's usage\n\ncommands:\n");
    for (const auto& c : Commands())
        std::printf("  %-12s %s\n", c.name.empty() ? "(none)" : c.name.c_str(), c.summary.c_str());
}

static bool IsHelp(const std::string& a) {
    return a == "--help" || a == "-h";
}

int main(int argc, char** argv) {
    ConfigureEngine();
    Args args;
    // --data-dir belongs to every command (it is written before the command's name).
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a != "--data-dir") {
            args.push_back(a);
        } else if (i + 1 < argc && argv[i + 1][0] != '\0') {
            engine::Paths::SetDataDir(argv[++i]);
        } else {
            return UsageError("", "--data-dir needs a folder");
        }
    }
    if (!args.empty() && IsHelp(args[0])) {
        PrintHelp();
        return 0;
    }
    std::string name;
    if (!args.empty() && args[0].rfind("-", 0) != 0) {
        name = args[0];
        args.erase(args.begin());
    }
    const Command* command = FindCommand(name);
    if (!command) {
        if (name.empty()) {
            std::fprintf(stderr, "vorbel: this build has no window yet; try --help\n");
            return 1;
        }
        std::fprintf(stderr, "vorbel: unknown command '%s'\n", name.c_str());
        PrintHelp();
        return 2;
    }
    for (const auto& a : args) {
        if (IsHelp(a)) {
            std::printf("%s\nusage: %s\n", command->summary.c_str(), command->usage.c_str());
            return 0;
        }
    }
    if (std::string why = CheckArgs(*command, args); !why.empty()) return UsageError(name, why);
    return command->run(args);
}
