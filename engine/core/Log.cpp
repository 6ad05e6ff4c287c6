/*
 * Passes log lines to one replaceable sink shared by the process. A single mutex guards the sink
 * and the minimum level, and it stays locked while the sink runs, so a sink must not log or change
 * the settings itself. The shared state sits in function-local statics, which are ready even when
 * another static object logs during start-up.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

void StderrSink(LogLevel level, std::string_view message) {
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

LogSink& CurrentSink() {
    static LogSink sink = StderrSink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    if (level < MinimumLevel()) return;
    // An empty sink is allowed and discards the line.
    if (CurrentSink()) CurrentSink()(level, message);
}

LogSink SetSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(SinkMutex());
    MinimumLevel() = level;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace Log

LogCapture::LogCapture() {
    // The sink holds this object's address, so nested captures must end in reverse order, each
    // putting back the one before.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view line) {
        text_ += Log::LevelName(level);
        text_ += ": ";
        text_ += line;
        text_ += '\n';
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

}  // namespace engine
