// The engine's log, which goes to standard error unless something captures it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmora {

enum class LogLevel { Info, Warning, Error };

namespace Log {

void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
inline void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
inline void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

} // namespace Log

// While it lives, the newest sink receives every line in place of standard error. Main thread only.
class LogSink {
public:
    using Receiver = std::function<void(LogLevel, std::string_view)>;

    explicit LogSink(Receiver receiver);
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

private:
    Receiver _receiver;
};

} // namespace velmora
