#pragma once
// The server's log: one line per request (UTC time, client, method, path, status,
// errno, time taken) and the other messages, as text or as JSON lines, on stderr
// or in a file that can be opened again after it was rotated (SIGHUP). Outside
// text (methods, paths, PostgreSQL's messages) is logged on one line, printable.
#include <string>
#include <string_view>

namespace vorbel::server {

struct AccessRecord {
    std::string_view client;  // the peer, or the address a trusted proxy forwarded
    std::string_view method;
    std::string_view path;  // without the query
    int status = 0;
    std::string_view errnoText;  // the answer's errno, or "-"
    double ms = 0;
};

// One request's line, through engine::Log (so that tests can capture it).
void LogAccess(const AccessRecord& record);

// At most 120 bytes, with every byte outside printable ASCII as '?'.
std::string Printable(std::string_view text);

enum class LogFormat { Text, Json };

// Makes the server's log engine::Log's sink: stderr when `path` is empty, else
// the file, appended to and created with mode 0640. False with `error` set when the
// file cannot be opened.
bool StartServerLog(LogFormat format, const std::string& path, std::string& error);
// Opens the log file again (after rotation); nothing for stderr.
void ReopenServerLog();

// One log line as the server writes it; `timeMs` is since 1970 (UTC).
std::string FormatLogLine(LogFormat format, int64_t timeMs, std::string_view level, std::string_view message,
                          const AccessRecord* access);

}  // namespace vorbel::server
