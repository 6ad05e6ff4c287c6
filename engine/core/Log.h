#pragma once
// Plain text log lines with a level. Tests swap the sink to capture lines.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace Log {
void Write(LogLevel level, std::string_view message);
inline void Debug(std::string_view m) {
    Write(LogLevel::Debug, m);
}
inline void Info(std::string_view m) {
    Write(LogLevel::Info, m);
}
inline void Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
inline void Error(std::string_view m) {
    Write(LogLevel::Error, m);
}

// Replaces the sink (default: stderr) and returns the previous one.
LogSink SetSink(LogSink sink);
// Lines below this level are dropped before they reach the sink.
void SetMinimumLevel(LogLevel level);
const char* LevelName(LogLevel level);
}  // namespace Log

// Collects log lines while alive; restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return text_; }
    bool Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
    void Clear() { text_.clear(); }

private:
    std::string text_;
    LogSink previous_;
};

}  // namespace engine
