/*
 * Builds the server's settings from defaults, a JSON file, the environment and the arguments. One
 * table, Options, ties each flag and file key to its range and to the function that stores it, so
 * both sources share the same checks. LoadServerSettings first scans all arguments without
 * applying them, then applies the file, the environment and the collected flags in that order, and
 * at last checks what must hold for the final values. Errors travel up as texts, where an empty
 * string means success, and the first one ends the loading.
 */
#include "server/ServerSettings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

// The project's version, from CMake.
#ifndef VORBEL_SERVER_VERSION
#define VORBEL_SERVER_VERSION "unknown"
#endif

namespace vorbel::server {
namespace {

constexpr const char* kServerVersion = VORBEL_SERVER_VERSION;

using nlohmann::json;

// 86,400,000 ms. The 64-bit type matters once it is multiplied by a number of days: 30 days are
// 2,592,000,000 ms, more than a signed 32-bit integer holds.
constexpr int64_t kDayMs = int64_t{24} * 3600 * 1000;

// One setting: its command-line flag, config-file key, and how to store it.
struct Option {
    const char* flag;
    const char* fileKey;
    bool isText;
    // Both ends are allowed values. They are checked in ApplyText before `apply` runs and mean
    // nothing for a text option, whose entry has 0 and 0.
    int64_t min, max;
    // Receives the text for a text option and the number for the others; the unused argument is
    // empty or 0. It reports no errors, so a number must be checked before the call.
    std::function<void(ServerSettings&, const std::string&, int64_t)> apply;
};

// Built at the first call and never changed afterwards, so pointers to its elements stay valid;
// FindFlag's result and the list of collected flags rely on that. A new setting needs its entry
// here and its lines in ServerUsage.
const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--host", "host", true, 0, 0, [](ServerSettings& s, const std::string& v, int64_t) { s.host = v; }},
        {"--port", "port", false, 0, 65535,
         [](ServerSettings& s, const std::string&, int64_t n) { s.port = static_cast<int>(n); }},
        {"--db", "db", true, 0, 0, [](ServerSettings& s, const std::string& v, int64_t) { s.dbPath = v; }},
        {"--promo-dir", "promoDir", true, 0, 0,
         [](ServerSettings& s, const std::string& v, int64_t) { s.promoDir = v; }},
        {"--web-dir", "webDir", true, 0, 0,
         [](ServerSettings& s, const std::string& v, int64_t) { s.webDir = v; }},
        {"--app-secret", "appSecret", true, 0, 0,
         [](ServerSettings& s, const std::string& v, int64_t) { s.policy.appSecret = v; }},
        {"--moderator-key", "moderatorKey", true, 0, 0,
         [](ServerSettings& s, const std::string& v, int64_t) { s.policy.moderatorKey = v; }},
        {"--session-days", "sessionDays", false, 1, 3650,
         [](ServerSettings& s, const std::string&, int64_t n) { s.policy.sessionLifetimeMs = n * kDayMs; }},
        {"--most-hard-min-starts", "mostHardMinStarts", false, 0, 1000000000,
         [](ServerSettings& s, const std::string&, int64_t n) { s.policy.mostHardMinStarts = n; }},
        {"--list-cache-ms", "listCacheMs", false, 0, 600000,
         [](ServerSettings& s, const std::string&, int64_t n) { s.policy.listCacheMs = n; }},
        {"--max-body-bytes", "maxBodyBytes", false, 128 * 1024, 64 * 1024 * 1024,
         [](ServerSettings& s, const std::string&, int64_t n) {
             // The casts in this table lose nothing, because the range was checked first: here n
             // lies between 131072 and 67108864.
             s.http.maxBodyBytes = static_cast<size_t>(n);
         }},
        {"--threads", "threads", false, 0, 1024,
         [](ServerSettings& s, const std::string&, int64_t n) { s.http.workers = static_cast<int>(n); }},
        {"--max-connections", "maxConnections", false, 1, 1000000,
         [](ServerSettings& s, const std::string&, int64_t n) {
             s.http.maxConnections = static_cast<size_t>(n);
         }},
        {"--max-connections-per-address", "maxConnectionsPerAddress", false, 1, 1000000,
         [](ServerSettings& s, const std::string&, int64_t n) {
             s.http.maxConnectionsPerAddress = static_cast<size_t>(n);
         }},
        {"--request-timeout-ms", "requestTimeoutMs", false, 100, 600000,
         [](ServerSettings& s, const std::string&, int64_t n) {
             s.http.requestDeadline = std::chrono::milliseconds(n);
         }},
        {"--keep-alive-ms", "keepAliveMs", false, 100, 600000,
         [](ServerSettings& s, const std::string&, int64_t n) {
             s.http.keepAliveIdle = std::chrono::milliseconds(n);
         }},
        {"--replay-program", "replayProgram", true, 0, 0,
         [](ServerSettings& s, const std::string& v, int64_t) { s.replay.program = v; }},
        {"--replay-seconds", "replaySeconds", false, 1, 600,
         [](ServerSettings& s, const std::string&, int64_t n) {
             s.replay.wallSeconds = static_cast<int>(n);
         }},
        {"--replays", "replays", false, 1, 64,
         [](ServerSettings& s, const std::string&, int64_t n) {
             // One number sets both limits, so they stay equal: the slots in ProcessReplayer and
             // the threads that run replays. With more threads than slots, the surplus threads
             // would only block in Replay. The upper bound of 64 is also the most slots the
             // replayer's semaphore can have.
             s.replay.maxParallel = static_cast<int>(n);
             s.http.replays.threads = static_cast<int>(n);
         }},
        {"--replay-queue", "replayQueue", false, 0, 10000,
         [](ServerSettings& s, const std::string&, int64_t n) {
             s.http.replays.waiting = static_cast<size_t>(n);
         }},
        {"--replays-per-player", "replaysPerPlayer", false, 1, 1000,
         [](ServerSettings& s, const std::string&, int64_t n) {
             s.http.replays.perPlayer = static_cast<size_t>(n);
         }},
        {"--drain-ms", "drainMs", false, 0, 600000,
         [](ServerSettings& s, const std::string&, int64_t n) { s.drainMs = static_cast<int>(n); }},
        {"--log-file", "logFile", true, 0, 0,
         [](ServerSettings& s, const std::string& v, int64_t) { s.logFile = v; }},
        {"--log-format", "logFormat", true, 0, 0,
         [](ServerSettings& s, const std::string& v, int64_t) { s.logFormat = v; }},
        {"--trusted-proxy", "trustedProxy", true, 0, 0,
         [](ServerSettings& s, const std::string& v, int64_t) {
             // Splits at commas and skips empty pieces: "a,,b" gives "a" and "b". When no comma is
             // left, find returns npos and min turns it into the text's length, so the last piece
             // is taken and `at` moves past the end, which stops the loop.
             for (size_t at = 0; at <= v.size();) {
                 const size_t comma = std::min(v.find(',', at), v.size());
                 if (comma > at) s.http.trustedProxies.push_back(v.substr(at, comma - at));
                 at = comma + 1;
             }
         }},
    };
    return options;
}

// Compares the whole argument, so a flag and its value must be two arguments: "--port=80" is not
// found.
const Option* FindFlag(const std::string& flag) {
    for (const Option& o : Options()) {
        if (flag == o.flag) return &o;
    }
    return nullptr;
}

std::optional<int64_t> ParseInt(const std::string& text) {
    int64_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be the number: "80x", " 80", "+80" and the empty text all fail, and so
    // does a value too large for 64 bits. A minus sign is read, and the range check then decides.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Applies `text` (from the command line) to the option; empty on success.
std::string ApplyText(const Option& o, const std::string& text, ServerSettings& s) {
    if (o.isText) {
        o.apply(s, text, 0);
        return {};
    }
    auto n = ParseInt(text);
    // Tests `n` before reading it, as a text that is no number has no value to compare. For
    // --port, 0 and 65535 pass while -1 and 65536 get the message.
    if (!n || *n < o.min || *n > o.max) {
        return std::string(o.flag) + ": expected an integer from " + std::to_string(o.min) + " to " +
               std::to_string(o.max);
    }
    o.apply(s, {}, *n);
    return {};
}

std::string ApplyConfigFile(const std::string& path, ServerSettings& s) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot read config file " + path;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // With exceptions off, bad JSON comes back as a discarded value, so an empty or broken file
    // ends in the message below instead of a throw.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) return "config file " + path + " is not a JSON object";
    for (auto it = root.begin(); it != root.end(); ++it) {
        const Option* option = nullptr;
        for (const Option& o : Options()) {
            if (it.key() == o.fileKey) option = &o;
        }
        // An unknown key is an error, so a misspelt setting stops the start instead of silently
        // leaving the default. Settings applied before the error stay in `s`, which the caller
        // then drops.
        if (!option) return "config file " + path + ": unknown key \"" + it.key() + "\"";
        if (option->isText) {
            if (!it->is_string()) return "config file " + path + ": \"" + it.key() + "\" must be a string";
            option->apply(s, it->get<std::string>(), 0);
            continue;
        }
        // A number with a fraction or an exponent counts as a float in the parser, so 8080.0 is
        // refused, as is the string "8080".
        if (!it->is_number_integer())
            return "config file " + path + ": \"" + it.key() + "\" must be an integer";
        // Goes through text to reuse the range check of the command line. An unsigned value beyond
        // the signed 64-bit range wraps to a negative one: 18446744073709551615 arrives as -1 and
        // is refused, since no option has a minimum below 0.
        if (std::string error = ApplyText(*option, std::to_string(it->get<int64_t>()), s); !error.empty()) {
            return "config file " + path + ": " + error;
        }
    }
    return {};
}

}  // namespace

// Tells an unset variable from an empty one: the first gives none, the second an empty string. The
// result is a copy and does not depend on the environment afterwards.
std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string ServerUsage() {
    // The defaults in this text are written by hand and not taken from the settings' types, so a
    // changed default has to be changed here too.
    return "usage: vorbel-server [options]\n"
           "  --config FILE               JSON file with any of the keys below (camelCase)\n"
           "  --host HOST                 address to listen on (default 127.0.0.1)\n"
           "  --port N                    port, 0 picks a free one and prints it (default 8080)\n"
           "  --db FILE                   SQLite database file (default vorbel-levels.sqlite)\n"
           "  --promo-dir DIR             serve GET /promo/config and /promo/images/NAME from DIR\n"
           "  --web-dir DIR               serve the game's web page at / from DIR (the web build's site)\n"
           "  --app-secret TEXT           sign-in secret shared with the game (env VORBEL_APP_SECRET)\n"
           "  --moderator-key TEXT        key of the X-Moderator-Key header (env VORBEL_MODERATOR_KEY)\n"
           "  --session-days N            session lifetime (default 30)\n"
           "  --most-hard-min-starts N    starts a level needs to enter the MostHard list (default 10)\n"
           "  --list-cache-ms N           how long a list head is kept at most, 0 for none (default 2000)\n"
           "  --max-body-bytes N          larger request bodies answer HTTP 413 (default 524288)\n"
           "  --threads N                 worker threads, 0 for one per core (4 to 8)\n"
           "  --max-connections N         open connections in all; more are answered 503 (default 4096)\n"
           "  --max-connections-per-address N   the same for one client address (default 256)\n"
           "  --request-timeout-ms N      time for a whole request, headers and body (default 10000)\n"
           "  --keep-alive-ms N           an idle connection is closed after this (default 5000)\n"
           "  --replay-program FILE       replays uploaded shots (default: vorbel-replay beside the server)\n"
           "  --replay-seconds N          a replay is stopped after this (default 10)\n"
           "  --replays N                 replays run at once, more uploads wait (default 4)\n"
           "  --replay-queue N            uploads waiting for a replay; more answer errno 11 (default 32)\n"
           "  --replays-per-player N      uploads of one player running or waiting (default 2)\n"
           "  --drain-ms N                after SIGTERM, /readyz answers 503 this long before the\n"
           "                              listener closes (default 5000)\n"
           "  --log-file FILE             log to FILE (opened again on SIGHUP) instead of stderr\n"
           "  --log-format text|json      log lines as text or as JSON objects (default text)\n"
           "  --trusted-proxy ADDR[,ADDR] peers whose X-Forwarded-For names the client in the log\n"
           "  --version                   print the version and exit\n"
           "Config file keys: host, port, db, promoDir, webDir, appSecret, moderatorKey, sessionDays, "
           "mostHardMinStarts,\n"
           "listCacheMs, maxBodyBytes, threads, maxConnections, maxConnectionsPerAddress, requestTimeoutMs,\n"
           "keepAliveMs, replayProgram, replaySeconds, replays, replayQueue, replaysPerPlayer, drainMs,\n"
           "logFile, logFormat, trustedProxy. Command line beats environment beats config file.\n";
}

SettingsResult LoadServerSettings(const std::vector<std::string>& args,
                                  const EnvironmentLookup& environment) {
    SettingsResult result;
    ServerSettings s;
    // The flags wait here in the order given, because --config may stand anywhere among them and
    // its file must be applied first. A flag given twice is applied twice, so for `--port 1 --port
    // 2` the port is 2.
    std::vector<std::pair<const Option*, std::string>> cli;
    std::optional<std::string> configPath;
    for (size_t i = 0; i < args.size(); ++i) {
        // Answers at once, before any file is read or secret demanded, so help works without a
        // configuration. An argument error further left is still reported first.
        if (args[i] == "--help" || args[i] == "-h") {
            result.help = true;
            result.message = ServerUsage();
            return result;
        }
        if (args[i] == "--version") {
            result.help = true;
            result.message = std::string("vorbel-server ") + kServerVersion;
            return result;
        }
        const Option* option = FindFlag(args[i]);
        if (!option && args[i] != "--config") {
            result.message = "unknown option " + args[i];
            return result;
        }
        if (i + 1 >= args.size()) {
            result.message = args[i] + ": missing value";
            return result;
        }
        if (option) {
            // Takes the next argument as the value whatever it looks like, so in `--host --help`
            // the host becomes "--help" and no usage is shown. The increment keeps the value from
            // being scanned as a flag.
            cli.emplace_back(option, args[++i]);
        } else {
            configPath = args[++i];
        }
    }

    if (configPath) {
        if (std::string error = ApplyConfigFile(*configPath, s); !error.empty()) {
            result.message = error;
            return result;
        }
    }
    // A variable that is set but empty still replaces the file's value, and the check for an empty
    // secret below then fails unless a flag supplies one.
    if (auto v = environment("VORBEL_APP_SECRET")) s.policy.appSecret = *v;
    if (auto v = environment("VORBEL_MODERATOR_KEY")) s.policy.moderatorKey = *v;
    for (const auto& [option, text] : cli) {
        if (std::string error = ApplyText(*option, text, s); !error.empty()) {
            result.message = error;
            return result;
        }
    }

    // Checked only now, since any of the three sources may have supplied the value. An empty text
    // counts as no secret at all.
    if (s.policy.appSecret.empty()) {
        result.message =
            "no application secret: use --app-secret, VORBEL_APP_SECRET or appSecret in --config";
        return result;
    }
    if (s.policy.moderatorKey.empty()) {
        result.message =
            "no moderator key: use --moderator-key, VORBEL_MODERATOR_KEY or moderatorKey in --config";
        return result;
    }
    // Text options have no check of their own in the table, so the allowed words are tested here,
    // exactly and in lower case: "JSON" is refused.
    if (s.logFormat != "text" && s.logFormat != "json") {
        result.message = "--log-format: expected text or json";
        return result;
    }
    // The only place that fills `settings`; each earlier return leaves it empty, so a caller never
    // gets settings that are half applied.
    result.settings = std::move(s);
    return result;
}

}  // namespace vorbel::server
