// The `vorbel` program: the game in a window by default, or a subcommand
// (headless play, screenshots, the solver, tools).
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Bootstrap.h"
#include "app/Command.h"
#include "engine/core/Paths.h"

using namespace vorbel::app;

static void PrintHelp() {
    std::printf("usage: vorbel [--data-dir DIR] [COMMAND] [OPTIONS]\n\ncommands:\n");
    for (const auto& c : Commands())
        std::printf("  %-12s %s\n", c.name.empty() ? "(none)" : c.name.c_str(), c.summary.c_str());
}

int main(int argc, char** argv) {
    ConfigureEngine();
    Args args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data-dir" && i + 1 < argc) {
            engine::Paths::SetDataDir(argv[++i]);
        } else if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else {
            args.push_back(a);
        }
    }
    std::string name;
    if (!args.empty() && args[0].rfind("--", 0) != 0) {
        name = args[0];
        args.erase(args.begin());
    }
    for (const auto& c : Commands()) {
        if (c.name == name) return c.run(args);
    }
    if (name.empty()) {
        std::fprintf(stderr, "vorbel: this build has no window yet; try --help\n");
        return 1;
    }
    std::fprintf(stderr, "vorbel: unknown command '%s'\n", name.c_str());
    PrintHelp();
    return 2;
}
