// The `vorbel` program: the game in a window by default, or a subcommand
// (headless play, screenshots, scripts, the solver, tools). Arguments are checked
// against the command's flags first: a bad one ends the program with exit code 2.
#include <cstdio>
#include <string>

#include "app/Bootstrap.h"
#include "app/Command.h"
#include "app/InstalledAssets.h"
#include "engine/core/Paths.h"
#include "game/data/Constant.h"
#include "game/online/ServerAddress.h"

using namespace vorbel::app;
using vorbel::Constant;

static void PrintHelp() {
    std::printf(
        "usage: vorbel [--data-dir DIR] [--server URL] [COMMAND] [OPTIONS]\n"
        "       vorbel COMMAND --help   that command's usage\n\ncommands:\n");
    for (const auto& c : Commands())
        std::printf("  %-12s %s\n", c.name.empty() ? "(none)" : c.name.c_str(), c.summary.c_str());
}

static bool IsHelp(const std::string& a) {
    return a == "--help" || a == "-h";
}

int main(int argc, char** argv) {
    ConfigureEngine();
    UseInstalledAssets();
    Args args;
    // --data-dir, --server and --debug belong to every command (written before the command's name).
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--version") {
            std::printf("vorbel %s\n", VORBEL_VERSION);
            return 0;
        } else if (a == "--debug") {
            Constant::IsDebug = true;  // the settings button opens the level jump instead
        } else if (a == "--server") {
            // The level service to use instead of the server table's (beats $VORBEL_SERVER_URL).
            if (i + 1 >= argc || !vorbel::ParseServerUrl(argv[i + 1]))
                return UsageError("", "--server needs an address like http://127.0.0.1:8642");
            vorbel::SetServerUrlOverride(argv[++i]);
        } else if (a != "--data-dir") {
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
