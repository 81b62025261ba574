/*
 * Routes each message to stderr and to the registered sinks, with the settings and sink list held
 * in one shared state. The console switch and minimum level filter stderr alone, so sinks receive
 * every level. LogCapture registers a sink that stores records, optionally mutes the console, and
 * undoes both on destruction.
 */
#include "core/Log.h"

#include <cstdio>
#include <utility>

namespace eng {
namespace {

struct LogState {
    bool console = true;
    LogLevel minimum = LogLevel::Info;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (state.console && level >= state.minimum) {
        // The view need not end in a null character, so its length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (state.sinks.empty()) return;
    LogRecord record{level, std::string(message)};
    // A sink may add or remove sinks; it works on a copy so the loop stays valid.
    auto sinks = state.sinks;
    // A sink removed during this pass still gets this record; one added now misses it.
    for (auto& [id, sink] : sinks)
        sink(record);
}

void Log::SetConsole(bool enabled, LogLevel minimum) {
    State().console = enabled;
    State().minimum = minimum;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    // Ids are not reused after a removal, so an old id cannot remove a newer sink.
    int id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->first == id) {
            sinks.erase(it);
            return;
        }
    }
}

LogCapture::LogCapture(bool quiet) {
    _sink = Log::AddSink([this](const LogRecord& record) { _records.push_back(record); });
    if (quiet) {
        _restoreConsole = true;
        // SetConsole(false) also resets the minimum to Info, so both values are saved first.
        _wasConsole = State().console;
        _wasMinimum = State().minimum;
        Log::SetConsole(false);
    }
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
    if (_restoreConsole) Log::SetConsole(_wasConsole, _wasMinimum);
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> result;
    for (const auto& record : _records)
        if (record.level == level) result.push_back(record.message);
    return result;
}

// An empty `text` is found at position 0 of any message, so the default counts the whole level.
int LogCapture::Count(LogLevel level, std::string_view text) const {
    int count = 0;
    for (const auto& record : _records)
        if (record.level == level && record.message.find(text) != std::string::npos) ++count;
    return count;
}

} // namespace eng
