#pragma once

#include <chrono>
#include <string>

namespace eng {

/// What a progress event reports about a level: it started, it was failed or it was completed.
enum class ProgressKind { Start = 0, Fail = 1, Complete = 2 };

/// The lower-case name of a progress kind ("start", "fail", "complete"; "unknown" for other values).
inline const char* ProgressKindName(ProgressKind kind) {
    switch (kind) {
    case ProgressKind::Start:
        return "start";
    case ProgressKind::Fail:
        return "fail";
    case ProgressKind::Complete:
        return "complete";
    }
    return "unknown";
}

/// One progress event as the sinks receive it.
struct AnalyticsEvent {
    ProgressKind kind = ProgressKind::Start;
    int level = 0;
    std::string name;
    std::string details;
    /// When the game sent it (wall-clock time).
    std::chrono::system_clock::time_point time;
};

} // namespace eng
