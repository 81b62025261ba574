#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Severity of a log message.
enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

/// One message as a sink receives it.
struct LogRecord {
    LogLevel level;
    std::string message;
};

/// The engine's log: messages go to the console sink (stderr) and to every installed sink.
class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    /// Logs an informational message.
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    /// Logs a warning: something is off, the program carries on.
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    /// Logs an error: an operation failed and was abandoned.
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    /// Logs a message at the given level.
    static void Write(LogLevel level, std::string_view message);

    /// Turns the console sink on or off (on by default); messages below `minimum` are not printed.
    static void SetConsole(bool enabled, LogLevel minimum = LogLevel::Info);
    /// Adds a sink and returns its id for RemoveSink.
    static int AddSink(Sink sink);
    /// Removes a sink added earlier.
    static void RemoveSink(int id);
};

/// Collects every message logged while it lives; tests use it to check what was reported.
class LogCapture {
public:
    /// Starts capturing; `quiet` also silences the console while the capture lives.
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every captured record in order.
    const std::vector<LogRecord>& Records() const { return _records; }
    /// The captured messages of one level, in order.
    std::vector<std::string> Messages(LogLevel level) const;
    /// How many captured messages of `level` contain `text`.
    int Count(LogLevel level, std::string_view text = {}) const;
    /// Forgets what was captured so far.
    void Clear() { _records.clear(); }

private:
    std::vector<LogRecord> _records;
    int _sink = -1;
    bool _restoreConsole = false;
    bool _wasConsole = true;
    LogLevel _wasMinimum = LogLevel::Info;
};

/// Replaces {0}, {1}, ... in `pattern` with the arguments, written with operator<<.
template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::vector<std::string> texts;
    texts.reserve(sizeof...(Args));
    auto add = [&texts](const auto& value) {
        std::ostringstream out;
        out << value;
        texts.push_back(out.str());
    };
    (add(args), ...);
    std::string result;
    result.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(pattern[k] - '0');
                }
                if (digits && index < texts.size()) {
                    result += texts[index];
                    i = close;
                    continue;
                }
            }
        }
        result += pattern[i];
    }
    return result;
}

} // namespace eng
