#pragma once

#include <filesystem>
#include <string>

#include "analytics/AnalyticsSink.h"

namespace eng {

/// Appends each event as one JSON object on its own line:
/// {"time": "2024-05-01T12:00:00.123Z", "kind": 0, "kindName": "start", "level": 3, "name": "", "details": ""}.
/// The file is opened, appended to and closed per event, so every line that was written is complete on disk.
class JsonLinesSink : public AnalyticsSink {
public:
    /// The default: "analytics.jsonl" in the user's data folder, looked up at every event (so a data folder set
    /// later is honoured); the folder is created when it is missing.
    JsonLinesSink() = default;
    /// A sink writing to `file`.
    explicit JsonLinesSink(std::filesystem::path file) : _file(std::move(file)) {}

    void Send(const AnalyticsEvent& event) override;
    /// The file events go to right now.
    std::filesystem::path File() const;

    /// One event as its JSON line (without the line break).
    static std::string ToLine(const AnalyticsEvent& event);

private:
    std::filesystem::path _file;
};

} // namespace eng
