/*
 * Keeps the table of subcommands and reads their arguments. Registration fills the table;
 * CheckArgs tests an argument list against a command's declared flags, and the lookups then scan
 * the same list by name. Values are text until FlagInt or IntFlag converts them.
 */
#include "app/Command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vorbel::app {

// Built on first use, so registrations made by static initialisers in other files find a live
// table whatever order they run in.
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

const Command* FindCommand(const std::string& name) {
    // The first match wins. The pointer leads into the vector, so a later registration can
    // invalidate it.
    for (const auto& c : Table())
        if (c.name == name) return &c;
    return nullptr;
}

static const Flag* FindFlag(const Command& command, const std::string& name) {
    for (const auto& f : command.flags)
        if (f.name == name) return &f;
    return nullptr;
}

static bool LooksLikeFlag(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';  // "-" alone is a plain argument (standard input)
}

std::string CheckArgs(const Command& command, const Args& args) {
    int plain = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!LooksLikeFlag(a)) {
            if (++plain > command.positionals) return "unexpected argument '" + a + "'";
            continue;
        }
        const Flag* flag = FindFlag(command, a);
        if (!flag) return "unknown flag " + a;
        if (!flag->takesValue) continue;
        if (i + 1 >= args.size()) return a + " needs a value";
        // The value is skipped unexamined, so "-5" after a flag that takes a value is not reported
        // as an unknown flag.
        ++i;
    }
    if (plain < command.positionals) return "missing argument";
    return {};
}

int UsageError(const std::string& command, const std::string& why) {
    const Command* c = FindCommand(command);
    std::fprintf(stderr, "vorbel%s%s: %s\n", command.empty() ? "" : " ", command.c_str(), why.c_str());
    if (c && !c->usage.empty()) std::fprintf(stderr, "usage: %s\n", c->usage.c_str());
    return 2;
}

bool HasFlag(const Args& args, const std::string& flag) {
    for (const auto& a : args)
        if (a == flag) return true;
    return false;
}

std::string FlagValue(const Args& args, const std::string& flag, const std::string& fallback) {
    // Stops one short of the end: a flag in last place has no value and gives the fallback.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == flag) return args[i + 1];
    return fallback;
}

int FlagInt(const Args& args, const std::string& flag, int fallback) {
    std::string v = FlagValue(args, flag);
    if (v.empty()) return fallback;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // Text after the digits rejects the whole value: "12x" gives the fallback, not 12.
    return (end && *end == 0) ? static_cast<int>(n) : fallback;
}

bool IntFlag(const Args& args, const std::string& flag, int lo, int hi, int& out, std::string& why) {
    if (!HasFlag(args, flag)) return true;
    const std::string v = FlagValue(args, flag);
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear an old error, so it is reset first.
    errno = 0;
    long n = v.empty() ? 0 : std::strtol(v.c_str(), &end, 10);
    // The empty test comes first because end is still null for an empty value.
    if (v.empty() || *end != '\0' || errno == ERANGE || n < lo || n > hi) {
        why = flag + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
              ", not '" + v + "'";
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

Args Positionals(const Command& command, const Args& args) {
    Args plain;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!LooksLikeFlag(args[i])) {
            plain.push_back(args[i]);
        } else if (const Flag* f = FindFlag(command, args[i]); f && f->takesValue) {
            // Steps over the flag's value, as CheckArgs does, so it is not collected as a plain
            // argument.
            ++i;
        }
    }
    return plain;
}

}  // namespace vorbel::app
