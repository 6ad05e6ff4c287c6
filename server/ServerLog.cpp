/*
 * Formats log lines and writes them to stderr or a file, with one LogFile shared by the whole
 * process. StartServerLog picks format and target and installs WriteLine as engine::Log's sink.
 * LogAccess sends a request through the same sink and passes the record beside the text in
 * tAccess, so that FormatLogLine can give JSON its separate fields.
 */
#include "server/ServerLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "server/Answers.h"

namespace vorbel::server {
namespace {

// The request whose line is being written on this thread, for the JSON fields.
thread_local const AccessRecord* tAccess = nullptr;

struct LogFile {
    // Held for each write and while the descriptor is swapped, so a line never goes to a
    // descriptor that ReopenServerLog has just closed.
    std::mutex mutex;
    LogFormat format = LogFormat::Text;
    std::string path;  // empty: stderr
    int fd = STDERR_FILENO;
};

LogFile& Log() {
    static LogFile file;
    return file;
}

int OpenFile(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
}

// Messages from libraries may span lines (PostgreSQL's do): one log line each.
std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A run of breaks and tabs becomes one space, and none at the start: "a\n\tb" gives "a b".
        // Bytes from 0x80 up pass unchanged, so UTF-8 text survives; the cast below keeps them
        // from comparing as negative.
        if (c == '\n' || c == '\r' || c == '\t') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            out += '?';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void WriteLine(engine::LogLevel level, std::string_view message) {
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    LogFile& log = Log();
    std::string line = FormatLogLine(log.format, now, engine::Log::LevelName(level), message, tAccess);
    line += '\n';
    std::lock_guard lock(log.mutex);
    [[maybe_unused]] const ssize_t n = ::write(log.fd, line.data(), line.size());
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out(text.substr(0, 120));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    }
    return out;
}

void LogAccess(const AccessRecord& record) {
    char text[400];
    std::snprintf(text, sizeof text, "%s %s %s %d errno=%.*s %.2f ms", Printable(record.client).c_str(),
                  Printable(record.method).c_str(), Printable(record.path).c_str(), record.status,
                  static_cast<int>(record.errnoText.size()), record.errnoText.data(), record.ms);
    // Valid only during the Info call: the record belongs to the caller, so the pointer must be
    // cleared before returning.
    tAccess = &record;
    engine::Log::Info(text);
    tAccess = nullptr;
}

std::string FormatLogLine(LogFormat format, int64_t timeMs, std::string_view level, std::string_view message,
                          const AccessRecord* access) {
    if (format == LogFormat::Text)
        return FormatUtcTime(timeMs) + " " + std::string(level) + " " + OneLine(message);
    nlohmann::ordered_json line;
    line["time"] = FormatUtcTime(timeMs);
    line["level"] = level;
    if (access) {
        line["client"] = Printable(access->client);
        line["method"] = Printable(access->method);
        line["path"] = Printable(access->path);
        line["status"] = access->status;
        // No errno is null in JSON; otherwise the view is copied, because atoi needs a terminated
        // string.
        if (access->errnoText == "-") {
            line["errno"] = nullptr;
        } else {
            line["errno"] = std::atoi(std::string(access->errnoText).c_str());
        }
        // Rounds to two decimals: 0.237 becomes 23.7, then 24.2, is cut to 24 and gives 0.24.
        line["ms"] = static_cast<double>(static_cast<int64_t>(access->ms * 100 + 0.5)) / 100;
    } else {
        line["message"] = OneLine(message);
    }
    // Without the replace handler, dump would throw on a message that is not valid UTF-8.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool StartServerLog(LogFormat format, const std::string& path, std::string& error) {
    LogFile& log = Log();
    {
        std::lock_guard lock(log.mutex);
        log.format = format;
        if (!path.empty()) {
            const int fd = OpenFile(path);
            if (fd < 0) {
                error = "cannot open the log file " + path;
                return false;
            }
            log.path = path;
            log.fd = fd;
        }
    }
    // Comes last, so a file that cannot be opened leaves the previous sink in place.
    engine::Log::SetSink(WriteLine);
    return true;
}

void ReopenServerLog() {
    LogFile& log = Log();
    std::lock_guard lock(log.mutex);
    if (log.path.empty()) return;
    const int fd = OpenFile(log.path);
    if (fd < 0) return;  // keep writing to the old file rather than to nowhere
    ::close(log.fd);
    log.fd = fd;
}

}  // namespace vorbel::server
